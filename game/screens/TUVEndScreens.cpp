/*
 * Handles both ends of a level, the win screen and the lose popup, and records which levels are
 * open. Show hooks the buttons and Hide unhooks them; a button's action opens the next screen and
 * then hides this one. Progress is kept in the settings store under one key per level: 1 for a
 * level that has been opened, 2 for one that has been won. The popup's hint and skip actions wait
 * for a rewarded ad.
 */
#include "game/screens/TUVEndScreens.h"

#include "game/core/TUVGameController.h"
#include "game/core/TUVMapMatrixControl.h"
#include "game/screens/ScreenAds.h"
#include "game/screens/TUVGamePlayScreen.h"
#include "game/screens/TUVMenuScreens.h"
#include "platform/Settings.h"
#include "platform/ui/Widgets.h"

namespace {
engine::Settings& Store() { return engine::Settings::Current(); }

void ResetBoard() {
    if (TUVGameController* controller = TUVGameController::Instance)
        if (TUVMapMatrixControl* board = controller->MapMatrixControl.Get()) board->ResetGame();
}
}  // namespace

std::string UnlockLevelKey(std::int64_t level) { return "UnlockLevel" + std::to_string(level); }

// ---- TUVWinScreen ---------------------------------------------------------------

void TUVWinScreen::Show() {
    TUVView::Show();
    PlaySound("Win");
    SetOnClickBtn();
}

void TUVWinScreen::Hide() {
    ClearOnClick(MainMenuBtn);
    ClearOnClick(NextBtn);
    TUVView::Hide();
}

void TUVWinScreen::SetLevelText() {
    // Levels count from 0 but are shown from 1: Level 0 reads "Level 1". The sum is made in 64
    // bits so that the largest int does not overflow.
    if (engine::ui::Label* label = LevelText.Get()) label->text = "Level " + std::to_string(std::int64_t(Level) + 1);
}

void TUVWinScreen::SetNextLevel() {
    const std::string next = UnlockLevelKey(std::int64_t(Level) + 1);
    // Winning level 4 sets UnlockLevel5 to 1 and UnlockLevel4 to 2. If level 5 was won before, its
    // 2 is kept, so replaying an earlier level does not undo progress.
    if (Store().GetInt(next, 0) <= 1) Store().SetInt(next, 1);
    Store().SetInt(UnlockLevelKey(Level), 2);
}

void TUVWinScreen::SetValue(int index) {
    // Stored first, because both calls below work from Level.
    Level = index;
    SetLevelText();
    SetNextLevel();
}

void TUVWinScreen::SetOnClickBtn() {
    SetOnClick(MainMenuBtn, [this] {
        PlaySound("Button");
        ResetBoard();
        ShowSubView<TUVMainMenuScreen>(false);
        // Hide clears the very handler that is running, so it stays the last step.
        Hide();
    });
    SetOnClick(NextBtn, [this] {
        PlaySound("Button");
        if (auto* play = ShowSubView<TUVGamePlayScreen>(false)) play->LoadGame("Next", Level);
        Hide();
    });
}

// ---- TUVPopUpLose ---------------------------------------------------------------

void TUVPopUpLose::Show() {
    TUVView::Show();
    SetOnClickBtn();
}

void TUVPopUpLose::Hide() {
    for (auto* b : {&MainMenuBtn, &SkipBtn, &HintBtn, &ReplayBtn}) ClearOnClick(*b);
    TUVView::Hide();
}

void TUVPopUpLose::SetOnClickBtn() {
    SetOnClick(MainMenuBtn, [this] { MainMenuBtnOnclick(); });
    SetOnClick(SkipBtn, [this] { SkipBtnOnclick(); });
    SetOnClick(HintBtn, [this] { HintBtnOnclick(); });
    SetOnClick(ReplayBtn, [this] { ReplayGame(); });
}

void TUVPopUpLose::ReplayGame() {
    if (auto* play = dynamic_cast<TUVGamePlayScreen*>(ShowSubView("TUVGamePlayScreen", false)))
        play->LoadGame("Replay", Level);
    Hide();
}

void TUVPopUpLose::HintBtnOnclick() {
    // The reward may arrive long after the click, so the callback holds a handle and looks the
    // popup up again.
    engine::Handle<TUVPopUpLose> self(this);
    ScreenAds::Current().Rewarded(
        [self] {
            TUVPopUpLose* s = self.Get();
            // The player may have left by another button while the ad was pending; the reward then
            // must not open a second screen. With no failure callback, an ad that fails leaves the
            // popup as it was.
            if (!s || s->IsHiding()) return;
            Store().SetInt(TUVGamePlayScreen::GamePlayStatusKey, 1);
            if (auto* play = dynamic_cast<TUVGamePlayScreen*>(s->ShowSubView("TUVGamePlayScreen", false)))
                play->LoadGame("Replay", s->Level);
            s->Hide();
        },
        nullptr, Level, "GamePlay");
}

void TUVPopUpLose::SkipBtnOnclick() {
    engine::Handle<TUVPopUpLose> self(this);
    ScreenAds::Current().Rewarded(
        [self] {
            TUVPopUpLose* s = self.Get();
            if (!s || s->IsHiding()) return;
            const std::string next = UnlockLevelKey(std::int64_t(s->Level) + 1);
            // Opens the next level if it was still closed, and leaves a 1 or 2 alone. Unlike a
            // win, a skip does not mark the current level with 2.
            if (Store().GetInt(next, 0) == 0) Store().SetInt(next, 1);
            if (auto* play = dynamic_cast<TUVGamePlayScreen*>(s->ShowSubView("TUVGamePlayScreen", false)))
                play->LoadGame("Next", s->Level);
            PlaySound("Button");
            s->Hide();
        },
        nullptr, Level, "GamePlay");
}

void TUVPopUpLose::MainMenuBtnOnclick() {
    ResetBoard();
    // The flag is set after the menu has been shown, and on this way out alone; the win screen
    // opens the same menu without it.
    if (auto* menu = ShowSubView<TUVMainMenuScreen>(false)) menu->ShowAdsInter = true;
    PlaySound("Button");
    Hide();
}
