#pragma once
// The win screen and the lose popup, both opened by the gameplay screen.
//
// TUVWinScreen shows "Level " + the level's number, records the progress (the
// level completed, the next one unlocked unless it is completed already) and
// leads to the next level or the menu. TUVPopUpLose offers replay, a hint and
// a skip (each for a rewarded ad) and the menu. Both hand the level they were
// shown for to the gameplay screen they open, so a reload plays that level
// (or the next) even when the screen object is fresh from its template.
#include <cstdint>

#include "game/screens/TUVView.h"
#include "platform/Handle.h"

namespace engine::ui {
class Label;
class Button;
}  // namespace engine::ui

class TUVWinScreen : public TUVView {
    KES_VIEW_CLASS(TUVWinScreen)
    engine::Handle<engine::ui::Button> MainMenuBtn, NextBtn;
    engine::Handle<engine::ui::Label> LevelText;
    std::int32_t Level = 0;

    void Show() override;
    void Hide() override;
    void SetLevelText();
    void SetNextLevel();
    void SetValue(int index);
    void SetOnClickBtn();
};

class TUVPopUpLose : public TUVView {
    KES_VIEW_CLASS(TUVPopUpLose)
    std::int32_t Level = 0;
    engine::Handle<engine::ui::Button> HintBtn, SkipBtn, ReplayBtn, MainMenuBtn;

    void Show() override;
    void Hide() override;
    void SetOnClickBtn();
    void ReplayBtnOnclick() { ReplayGame(); }
    void ReplayGame();
    void HintBtnOnclick();
    void SkipBtnOnclick();
    void MainMenuBtnOnclick();
};

// "UnlockLevel" + the level's index.
std::string UnlockLevelKey(std::int64_t level);
