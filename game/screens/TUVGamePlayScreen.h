#pragma once
// The screen a level is played on: the level's number, four direction buttons
// that drive the worm, and hint, skip, replay and main-menu buttons. It turns
// the controller's win and loss into the win screen and the lose popup, asks
// for interstitials after losses and repeated replays, and sells hints and
// skips for a rewarded ad.
//
// Hint mode ("GamePlayStatus" = 1 at a set-up, stored by a hint reward):
// the level's stored solution is walked through, only the button of the next
// move can be pressed and shows its marker (the button's first child). After
// a press that made the worm step the move is crossed off, and the next
// button opens once the worm has stopped (TUVWorm::IsStopped), never between
// two rows of a fall. Every reload ends the walk of the level before it.
//
// The undo button takes back a move as Z does, with Z's refusals
// (GameplayComforts); it is hidden in hint mode.
//
// The level's idea: its title and, for the teaching levels, its note, shown in
// the band of sky above the board's pieces (under the top bar) or, when that
// is too narrow, the band below them (over the buttons), shrunk to the room
// there is, so that it hides no piece and no button.
//
// Keys: the worm reads A, S, D, W itself; the screen adds the arrow keys. In
// hint mode the screen takes all eight keys and presses the direction button
// they name, if it can be pressed. Escape presses the main-menu button.
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/GridModel.h"
#include "game/pieces/LevelData.h"
#include "game/screens/TUVView.h"
#include "platform/Handle.h"
#include "platform/Routine.h"

class TUVWorm;
class GameplayComforts;
namespace engine {
class GameObject;
namespace ui {
class Label;
class RectTransform;
}
}  // namespace engine

class TUVGamePlayScreen : public TUVView {
    KES_VIEW_CLASS(TUVGamePlayScreen)
    static constexpr const char* GamePlayStatusKey = "GamePlayStatus";
    static constexpr const char* ShowInterKey = "ShowInter";
    static constexpr float HintPollSeconds = 0.12f;
    static constexpr int LastLevel = 99;

    EnumGamePlayStatus GamePlayStatus = EnumGamePlayStatus::Normal;
    TUVHintInfoSystem HintInfoSystem;
    engine::Handle<TUVWorm> Player;
    engine::Handle<engine::GameObject> AdsReward;
    engine::Handle<engine::ui::Button> HintBtn, SkipBtn, MainMenuBtn, ReplayBtn;
    engine::Handle<engine::ui::Button> LeftBtn, RightBtn, UpBtn, DownBtn;
    engine::Handle<engine::ui::Label> LevelText;
    engine::Handle<engine::ui::Button> UndoBtn;
    // The level's title and note, in the group IdeaText; TopBar: what the band above the board starts under.
    engine::Handle<engine::ui::Label> TitleText, NoteText;
    engine::Handle<engine::ui::RectTransform> IdeaText, TopBar;
    std::int32_t Level = 0;
    std::vector<EnumInput> InputList;
    bool isEndGame = false;
    std::vector<EnumInput> HintInputList;

    // Undo (Z, Backspace, Ctrl+Z), restart (R) and swipes on the board
    // (GameplayComforts.h); made on the screen's object at its first showing.
    engine::Handle<GameplayComforts> Comforts;

    void Show() override;
    void Hide() override;
    void SetCallBack();
    void LoadGame(int index);
    // "Next" plays the level after `Level` (never past 99), anything else `Level` again.
    void LoadGame(const std::string& value);
    // The same, from the level `from` (the level just played), whatever this
    // screen object played last: a screen fresh from its template has not.
    void LoadGame(const std::string& value, int from);
    void SetLevelText();
    // The title and note of `Level`, and where the board's pieces stand on the canvas.
    void SetIdeaText();
    // Places the title and note in the wider free band beside the board (each frame: the window may change).
    void PlaceIdeaText();
    void SetOnClickBtn();
    void SetUp();
    void _SetUpInteractableInputBtn(EnumInput input);
    void WinGame();
    void LoseGame();
    void MainMenuBtnOnclick();
    void ReplayBtnOnclick();
    void ReplayGame();
    void HintBtnOnclick();
    void SkipBtnOnclick();
    // The handler of a direction button.
    void DirectionPress(EnumInput input);
    // The hint-mode step after a direction press; `stepped`: the press made the worm step.
    engine::Routine SetUpInputBtnAfterTouch(bool stepped);

    // The direction button of an input (Left, Right, Up, Down), else nullptr.
    engine::ui::Button* DirectionButton(EnumInput input) const;
    bool HintWalkPending() const;

protected:
    void Update() override;

private:
    void MakeComforts();
    void PlayOnReplayBtn(const char* state);
    void PlayFlash();
    void EndHintWalk();
    void UndoBtnOnclick();
    engine::RoutineHandle _hintWalk;
    // The canvas rows (y, from the 9:16 area's top) the level's pieces span, once the camera has framed it.
    float _boardTop = 0.0f, _boardBottom = 0.0f;
};
