/*
 * Puts the screens over a running game scene and answers which of them is showing. AttachScreens
 * instantiates the screens' template and joins its audio switches to the scene's sound player. The
 * lookups walk the direct children of the view root, skipping inactive ones, and treat a view that
 * is hiding as already on its way out. OpenLevelFromTitle builds on them to go from the title to a
 * level.
 */
#include "game/screens/ScreenScene.h"

#include "framework/KESSoundManagement.h"
#include "framework/KESView.h"
#include "game/screens/ScreenComponents.h"
#include "game/screens/TUVAudioScreen.h"
#include "game/screens/TUVGamePlayScreen.h"
#include "game/screens/TUVMenuScreens.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/ui/Widgets.h"

engine::GameObject* AttachScreens(engine::Scene& scene) {
    RegisterScreenComponents();
    // Looked up before anything is instantiated, so a scene without a sound player is left without
    // half-attached screens.
    KESSoundManagement* sound = scene.FindComponent<KESSoundManagement>();
    if (!sound) {
        engine::Log::Error("Screens: the game scene has no sound player for the audio switches");
        return nullptr;
    }
    engine::GameObject* root = engine::Templates::Instantiate(scene, kScreensSceneResource);
    if (!root) return nullptr;
    engine::GameObject* switches = root->FindChild("AudioSwitches");
    if (!switches) {
        engine::Log::Error(std::string("Screens: ") + kScreensSceneResource + " has no \"AudioSwitches\"");
        // The screens are still returned here; what is lost is the TUVAudioScreen, which is added
        // further down.
        return root;
    }
    // Must sit on the sound player's object, because LoadAudioSource searches its own object for
    // the sources. The handles bound below have to be set before its Start, which hooks the
    // buttons.
    TUVAudioScreen& audio = sound->Object().AddComponent<TUVAudioScreen>();
    auto bind = [&](const char* path, engine::Handle<engine::ui::Button>& button, engine::Handle<engine::ui::Image>& icon) {
        engine::GameObject* b = switches->FindChild(path);
        engine::GameObject* i = b ? b->FindChild("Icon") : nullptr;
        if (b) button = engine::Handle<engine::ui::Button>(b->GetComponent<engine::ui::Button>());
        if (i) icon = engine::Handle<engine::ui::Image>(i->GetComponent<engine::ui::Image>());
        if (!button || !icon) engine::Log::Error(std::string("Screens: the audio switch \"") + path + "\" is incomplete");
    };
    bind("Sound", audio.SoundBtn, audio.SoundImg);
    bind("Music", audio.MusicBtn, audio.MusicImg);
    return root;
}

namespace {
template <class Each>
void ForEachView(engine::Scene& scene, Each&& each) {
    KESInitView* root = KESInitView::_instance.Get();
    // _instance is shared by all scenes, so a root belonging to another scene counts as no root.
    if (!root || &root->GetScene() != &scene) return;
    engine::GameObject& views = root->Object();
    for (std::size_t i = 0; i < views.ChildCount(); ++i) {
        engine::GameObject* child = views.Child(i);
        if (!child || !child->ActiveInHierarchy()) continue;
        if (auto* view = child->GetComponent<TUVView>()) each(*view);
    }
}
}  // namespace

KESView* ShownView(engine::Scene& scene, bool* several) {
    KESView* shown = nullptr;
    int count = 0;
    ForEachView(scene, [&](TUVView& view) {
        if (view.IsHiding()) return;
        ++count;
        shown = &view;
    });
    if (several) *several = count > 1;
    // With two views showing, count is 2: the result is nullptr and several becomes true. With
    // none, the result is also nullptr but several is false.
    return count == 1 ? shown : nullptr;
}

KESView* FindView(engine::Scene& scene, const std::string& name) {
    KESView* hiding = nullptr;
    KESView* found = nullptr;
    ForEachView(scene, [&](TUVView& view) {
        // ForEachView cannot be stopped early, so this test makes the first match stick.
        if (found || view.ClassName() != name) return;
        if (view.IsHiding())
            hiding = hiding ? hiding : &view;
        else
            found = &view;
    });
    return found ? found : hiding;
}

bool OpenLevelFromTitle(engine::Scene& scene, int level) {
    // The cast gives nullptr for a null view too, so no view, several views and a different view
    // all end in the same error.
    auto* title = dynamic_cast<TUVFirstScreen*>(ShownView(scene));
    if (!title) {
        engine::Log::Error("Screens: the title screen is not shown, so no level can be opened from it");
        return false;
    }
    auto* play = title->ShowSubView<TUVGamePlayScreen>(false);
    if (!play) return false;
    play->LoadGame(level);
    // Hidden last: if the gameplay screen could not be opened, the title stays up.
    title->Hide();
    return true;
}
