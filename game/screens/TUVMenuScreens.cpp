/*
 * Leads the player from the first screen through the level menu into a level. The first screen
 * opens the main menu after an interstitial request; the main menu gives its TUVMenuView a
 * handler, and the view creates the level buttons once and refreshes them at each showing. A
 * button takes its look from the stored "UnlockLevel" value, and a press travels through the
 * handler to GoToLevel, which opens the gameplay screen. Each screen shows the next one before it
 * hides itself.
 */
#include "game/screens/TUVMenuScreens.h"

#include <algorithm>

#include "framework/KESSoundManagement.h"
#include "game/screens/ScreenAds.h"
#include "game/screens/TUVGamePlayScreen.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/Template.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

// ---- TUVFirstScreen -------------------------------------------------------------

void TUVFirstScreen::Show() {
    TUVView::Show();
    SetOnClickBtn();
}

void TUVFirstScreen::Hide() {
    ClearOnClick(MainMenuBtn);
    TUVView::Hide();
}

void TUVFirstScreen::SetOnClickBtn() {
    engine::Handle<TUVFirstScreen> self(this);
    SetOnClick(MainMenuBtn, [self] {
        // The same function serves as both callbacks, so the menu opens whichever is called.
        // Several presses may be waiting for an answer; the hiding test lets only the first open
        // the menu.
        auto open = [self] {
            if (TUVFirstScreen* s = self.Get(); s && !s->IsHiding()) s->OpenMenu();
        };
        ScreenAds::Current().Interstitial(open, open, 0, "");
    });
}

void TUVFirstScreen::OpenMenu() {
    PlaySound("Button");
    ShowSubView<TUVMainMenuScreen>(false);
    ClearOnClick(MainMenuBtn);
    Hide();
}

// ---- TUVLevelBtn ----------------------------------------------------------------

namespace {
void SetShown(const engine::ObjectRef& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

// Runs again at each showing of the menu, so the old listeners are removed first; otherwise one
// press would start the action several times. The stored values are 0 locked, 1 unlocked, 2
// complete and 3 next, and a locked button gets no handler.
void TUVLevelBtn::SetUp(int value, std::function<void(int)> action) {
    Level = value;
    engine::ui::Button* button = Button.Get();
    if (button) button->RemoveAllListeners();
    if (engine::ui::Label* label = LevelText.Get()) label->text = std::to_string(std::int64_t(Level) + 1);
    engine::Handle<TUVLevelBtn> self(this);
    auto addHandler = [&] {
        if (!button) return;
        button->AddListener([self, action] {
            TUVLevelBtn* b = self.Get();
            if (!b) return;
            if (KESSoundManagement* sound = KESSoundManagement::instance) sound->Play("Button");
            if (action) action(b->Level);
        });
    };
    int look = isCheat ? 2 : engine::Settings::Current().GetInt("UnlockLevel" + std::to_string(Level), 0);
    // An unknown value closes the button and leaves its pictures as they were.
    if (look < 0 || look > 3) {
        if (button) button->interactable = false;
        return;
    }
    if (look > 0) addHandler();
    if (button) button->interactable = look > 0;
    SetShown(Lock, look == 0);
    SetShown(UnLock, look == 1);
    SetShown(Complete, look == 2);
    SetShown(Next, look == 3);
}

// ---- TUVMenuView ----------------------------------------------------------------

void TUVMenuView::SetUpView() {
    if (!isSpawn) SpawnLevelBtn();
    SetUpLevelBtn();
}

void TUVMenuView::SpawnLevelBtn() {
    // Set before the loop, so a missing or unsuitable template is not tried again at the next
    // showing.
    isSpawn = true;
    auto* content = GetComponent<engine::ui::RectTransform>();
    const int columns = std::max(1, Columns);
    // EndLevel is used as a count, not as the last index: StartLevel 10 and EndLevel 5 give levels
    // 10 to 14.
    for (int i = 0; i < EndLevel; ++i) {
        engine::GameObject* copy = engine::Templates::Instantiate(GetScene(), LevelBtn, &Object());
        if (!copy) return;
        auto* btn = copy->GetComponent<TUVLevelBtn>();
        if (!btn) {
            engine::Log::Error("Level menu: the template \"" + LevelBtn + "\" has no TUVLevelBtn");
            GetScene().Destroy(copy);
            return;
        }
        copy->SetName("Level" + std::to_string(StartLevel + i));
        if (auto* rect = copy->GetComponent<engine::ui::RectTransform>()) {
            // Top-left anchored cells, rows from the top, the grid centred.
            const float gridWidth = columns * CellWidth + (columns - 1) * Spacing;
            rect->anchorMin = rect->anchorMax = {0.5f, 0.0f};
            rect->pivot = {0.5f, 0.0f};
            rect->sizeDelta = {CellWidth, CellHeight};
            const int row = i / columns, column = i % columns;
            // The pivot is the cell's middle, hence the half cell. With 5 columns, width 100 and
            // spacing 10 the grid is 540 wide, column 0 stands at -270 + 50 = -220 and column 2 at
            // 0.
            rect->anchoredPosition = {-gridWidth / 2 + CellWidth / 2 + column * (CellWidth + Spacing),
                                      Spacing + row * (CellHeight + Spacing)};
        }
        TUVLevelBtnList.emplace_back(btn);
    }
    if (content && EndLevel > 0) {
        // Rounds up, so a partly filled row counts: 12 levels in 5 columns give 16 / 5 = 3 rows.
        const int rows = (EndLevel + columns - 1) / columns;
        content->sizeDelta.y = Spacing + rows * (CellHeight + Spacing);
    }
}

void TUVMenuView::SetUpLevelBtn() {
    for (std::size_t i = 0; i < TUVLevelBtnList.size(); ++i)
        if (TUVLevelBtn* b = TUVLevelBtnList[i].Get()) b->SetUp(StartLevel + int(i), OnLoadGame);
}

// ---- TUVMainMenuScreen ----------------------------------------------------------

void TUVMainMenuScreen::Show() {
    TUVView::Show();
    SetUpView();
    SetUpOnclickBtn();
}

void TUVMainMenuScreen::Hide() {
    ClearOnClick(BackBtn);
    TUVView::Hide();
}

// The handler must be set before the view's SetUpView, which passes a copy of it to each button.
void TUVMainMenuScreen::SetUpView() {
    TUVMenuView* view = menuView.Get();
    if (!view) return;
    engine::Handle<TUVMainMenuScreen> self(this);
    view->OnLoadGame = [self](int index) {
        // The buttons keep their handlers while the menu hides: a second
        // press then must not open a second level.
        if (TUVMainMenuScreen* s = self.Get(); s && !s->IsHiding()) s->GoToLevel(index);
    };
    view->SetUpView();
}

void TUVMainMenuScreen::SetUpOnclickBtn() {
    SetOnClick(BackBtn, [this] {
        PlaySound("Button");
        ShowSubView<TUVFirstScreen>(false);
        Hide();
    });
}

void TUVMainMenuScreen::GoToLevel(int index) {
    // Level indexes 0 to 2 open without an ad request. No callbacks are passed, so loading does
    // not wait for the ad.
    if (index > 2 && ShowAdsInter) ScreenAds::Current().Interstitial(nullptr, nullptr, index, "MainMenu");
    if (auto* play = dynamic_cast<TUVGamePlayScreen*>(ShowSubView("TUVGamePlayScreen", false))) play->LoadGame(index);
    Hide();
}
