/*
 * Ties the type names used in scene and template data to the screens' C++ types. Each registration
 * pairs a name with a function that fills a component from its data: ReadComponent and ReadObject
 * bind references to other objects, while Read takes plain values. The keys repeat the member
 * names, so renaming one here means changing the data too. A new member that should come from the
 * data needs its own line here.
 */
#include "game/screens/ScreenComponents.h"

#include "framework/FrameworkComponents.h"
#include "game/screens/TUVAudioScreen.h"
#include "game/screens/TUVEndScreens.h"
#include "game/screens/TUVGamePlayScreen.h"
#include "game/screens/TUVMenuScreens.h"
#include "platform/Template.h"
#include "platform/ui/Animator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

void RegisterScreenComponents() {
    RegisterFrameworkComponents();
    using engine::ComponentRegistry;
    using engine::FieldReader;
    using engine::ui::Button;
    using engine::ui::Label;
    ComponentRegistry::Register<TUVAudioScreen>("TUVAudioScreen", [](TUVAudioScreen& a, FieldReader& r) {
        r.ReadComponent<Button>("SoundBtn", a.SoundBtn);
        r.ReadComponent<Button>("MusicBtn", a.MusicBtn);
        r.ReadComponent<engine::ui::Image>("SoundImg", a.SoundImg);
        r.ReadComponent<engine::ui::Image>("MusicImg", a.MusicImg);
    });
    ComponentRegistry::Register<TUVBtnPressFX>("TUVBtnPressFX", [](TUVBtnPressFX& fx, FieldReader& r) {
        r.ReadComponent<engine::ui::Animator>("btnAnim", fx.btnAnim);
    });
    ComponentRegistry::Register<TUVGamePlayScreen>("TUVGamePlayScreen", [](TUVGamePlayScreen& s, FieldReader& r) {
        // Holds ResourceName before the read, which makes it the default when the data names no
        // other resource. The hints are loaded right here, while the fields are being read, so a
        // failed load is reported against this field.
        std::string hints = TUVHintInfoSystem::ResourceName;
        r.Read("HintInfoSystem", hints);
        if (!s.HintInfoSystem.LoadFromResource(hints)) r.Fail("HintInfoSystem", "could not be read whole");
        r.ReadObject("AdsReward", s.AdsReward);
        r.ReadComponent<Button>("HintBtn", s.HintBtn);
        r.ReadComponent<Button>("SkipBtn", s.SkipBtn);
        r.ReadComponent<Button>("MainMenuBtn", s.MainMenuBtn);
        r.ReadComponent<Button>("ReplayBtn", s.ReplayBtn);
        r.ReadComponent<Button>("LeftBtn", s.LeftBtn);
        r.ReadComponent<Button>("RightBtn", s.RightBtn);
        r.ReadComponent<Button>("UpBtn", s.UpBtn);
        r.ReadComponent<Button>("DownBtn", s.DownBtn);
        r.ReadComponent<Label>("LevelText", s.LevelText);
        r.ReadComponent<Button>("UndoBtn", s.UndoBtn);
        r.ReadComponent<Label>("TitleText", s.TitleText);
        r.ReadComponent<Label>("NoteText", s.NoteText);
        // IdeaText and TopBar are bound by their rectangles, not as labels or buttons, so the
        // screen can reach their layout but gets no text through these two handles.
        r.ReadComponent<engine::ui::RectTransform>("IdeaText", s.IdeaText);
        r.ReadComponent<engine::ui::RectTransform>("TopBar", s.TopBar);
        r.Read("Level", s.Level);
    });
    ComponentRegistry::Register<TUVFirstScreen>("TUVFirstScreen", [](TUVFirstScreen& s, FieldReader& r) {
        r.ReadComponent<Button>("MainMenuBtn", s.MainMenuBtn);
    });
    ComponentRegistry::Register<TUVMainMenuScreen>("TUVMainMenuScreen", [](TUVMainMenuScreen& s, FieldReader& r) {
        // Refers to a TUVMenuView, whose own fields are read by the next registration; a menu
        // needs both.
        r.ReadComponent<TUVMenuView>("menuView", s.menuView);
        r.ReadComponent<Button>("BackBtn", s.BackBtn);
        // Also set from code: TUVPopUpLose turns it on after opening this menu.
        r.Read("ShowAdsInter", s.ShowAdsInter);
    });
    ComponentRegistry::Register<TUVMenuView>("TUVMenuView", [](TUVMenuView& v, FieldReader& r) {
        r.Read("StartLevel", v.StartLevel);
        r.Read("EndLevel", v.EndLevel);
        // Taken with Read like the numbers around it, so this is a value and not a bound
        // component, unlike the buttons of the screens.
        r.Read("LevelBtn", v.LevelBtn);
        r.Read("Columns", v.Columns);
        r.Read("CellWidth", v.CellWidth);
        r.Read("CellHeight", v.CellHeight);
        r.Read("Spacing", v.Spacing);
    });
    ComponentRegistry::Register<TUVLevelBtn>("TUVLevelBtn", [](TUVLevelBtn& b, FieldReader& r) {
        r.Read("isCheat", b.isCheat);
        r.ReadComponent<Label>("LevelText", b.LevelText);
        // These four are bound as whole objects, not as components on them, so each can be
        // addressed separately from the label and the button.
        r.ReadObject("Complete", b.Complete);
        r.ReadObject("UnLock", b.UnLock);
        r.ReadObject("Next", b.Next);
        r.ReadObject("Lock", b.Lock);
        r.ReadComponent<Button>("Button", b.Button);
    });
    ComponentRegistry::Register<TUVWinScreen>("TUVWinScreen", [](TUVWinScreen& s, FieldReader& r) {
        r.ReadComponent<Button>("MainMenuBtn", s.MainMenuBtn);
        r.ReadComponent<Button>("NextBtn", s.NextBtn);
        r.ReadComponent<Label>("LevelText", s.LevelText);
        // A starting value: SetValue replaces it with the level it is given.
        r.Read("Level", s.Level);
    });
    // The four buttons share their names with those of TUVGamePlayScreen but are this popup's own.
    // Its Show puts the click handlers on them and its Hide takes them off.
    ComponentRegistry::Register<TUVPopUpLose>("TUVPopUpLose", [](TUVPopUpLose& s, FieldReader& r) {
        r.ReadComponent<Button>("HintBtn", s.HintBtn);
        r.ReadComponent<Button>("SkipBtn", s.SkipBtn);
        r.ReadComponent<Button>("ReplayBtn", s.ReplayBtn);
        r.ReadComponent<Button>("MainMenuBtn", s.MainMenuBtn);
        r.Read("Level", s.Level);
    });
}
