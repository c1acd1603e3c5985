/*
 * Runs one level from its load to a win, a loss or an exit. LoadGame has the controller load the
 * level, takes the worm from the board, fills in the texts, connects the buttons and ends in
 * SetUp, which picks normal or hint play. Button presses and the keys Update reads meet in
 * DirectionPress, which moves the worm and, in hint play, starts the routine that opens the next
 * button. The controller's callbacks lead to WinGame or LoseGame, and isEndGame lets only the
 * first of them act until the next SetUp. The ad counter and the hint request are kept in the
 * settings store, not in this object.
 */
#include "game/screens/TUVGamePlayScreen.h"

#include <algorithm>
#include <cstdint>

#include "game/core/CameraFraming.h"
#include "game/core/TUVGameController.h"
#include "game/core/TUVMapMatrixControl.h"
#include "game/pieces/LevelTexts.h"
#include "game/pieces/TUVWorm.h"
#include "game/screens/GameplayComforts.h"
#include "game/screens/ScreenAds.h"
#include "game/screens/TUVEndScreens.h"
#include "game/screens/TUVMenuScreens.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Scene.h"
#include "platform/ui/Animator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Swipe.h"
#include "platform/ui/Widgets.h"

namespace {
engine::Settings& Store() { return engine::Settings::Current(); }

// The stored count plus one, wrapping as 32-bit arithmetic does (INT32_MAX + 1
// is INT32_MIN), without signed overflow.
std::int32_t NextCount(const char* key) {
    // A key not stored yet counts as 0, so the first call gives 1. Nothing is written here: the
    // callers decide whether the raised count or 0 is stored.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Store().GetInt(key, 0)) + 1u);
}

// The title's and the note's line heights and the widest line, in canvas pixels at scale 1.
constexpr float kTitleHeight = 60.0f, kNoteLineHeight = 46.0f, kIdeaWidth = 1000.0f;
// Room kept between the text and a piece or a button.
constexpr float kIdeaMargin = 12.0f;
// Below this scale the words are too small to read and are not shown.
constexpr float kIdeaLeastScale = 0.4f;

void SetMarker(engine::ui::Button* button, bool on) {
    if (!button) return;
    engine::GameObject& object = button->Object();
    if (object.ChildCount() > 0) object.Child(0)->SetActive(on);
}
}  // namespace

void TUVGamePlayScreen::Show() {
    TUVView::Show();
    SetCallBack();
    MakeComforts();
}

void TUVGamePlayScreen::MakeComforts() {
    // Show comes here at each showing, but the components are added once, so that one swipe is not
    // handled by several of them.
    if (Comforts) return;
    auto& comforts = Object().AddComponent<GameplayComforts>();
    Comforts = engine::Handle<GameplayComforts>(&comforts);
    engine::Handle<TUVGamePlayScreen> self(this);
    // The lambdas hold a handle instead of a plain pointer and test it at each call. With the
    // screen gone, IsHiding answers true and the other questions answer false or null.
    comforts.IsHintMode = [self] { return self && self->GamePlayStatus == EnumGamePlayStatus::Hint; };
    comforts.IsEnded = [self] { return self && self->isEndGame; };
    comforts.IsHiding = [self] { return !self || self->IsHiding() || !self->Object().ActiveInHierarchy(); };
    comforts.OnRestart = [self] {
        if (self) self->ReplayBtnOnclick();
    };
    comforts.DirectionButton = [self](EnumInput input) { return self ? self->DirectionButton(input) : nullptr; };
    // Presses on the board (no element of the screen under them) are swiped.
    auto& swipes = Object().AddComponent<engine::ui::WorldSwipes>();
    swipes.onSwipe = [self](engine::Direction direction) {
        if (self && !self->IsHiding())
            if (GameplayComforts* c = self->Comforts.Get()) c->Swipe(direction);
    };
}

// Update turns readKeys off on the frames it handles keys, so the worm's own key reading is given
// back here. The handlers go first, so a button pressed while the screen hides does nothing.
void TUVGamePlayScreen::Hide() {
    for (auto* b : {&HintBtn, &SkipBtn, &MainMenuBtn, &ReplayBtn, &LeftBtn, &RightBtn, &UpBtn, &DownBtn, &UndoBtn})
        ClearOnClick(*b);
    if (TUVWorm* worm = Player.Get()) worm->readKeys = true;
    TUVView::Hide();
}

// Assigning replaces the handlers set before, so the controller reports to the screen shown last.
void TUVGamePlayScreen::SetCallBack() {
    TUVGameController* controller = TUVGameController::Instance;
    if (!controller) return;
    engine::Handle<TUVGamePlayScreen> self(this);
    controller->OnWinGame = [self] {
        if (TUVGamePlayScreen* s = self.Get()) s->WinGame();
    };
    controller->OnLoseGame = [self] {
        if (TUVGamePlayScreen* s = self.Get()) s->LoseGame();
    };
}

// The order matters: Player is read after the controller has loaded the level, the texts depend on
// Level, and SetUp comes last because it sets the worm's key reading and clears the undo record.
// This is also where the click handlers are connected, so a screen that was shown needs a LoadGame
// before its buttons work.
void TUVGamePlayScreen::LoadGame(int index) {
    Level = index;
    if (TUVGameController* controller = TUVGameController::Instance) {
        controller->LoadGame(index);
        if (TUVMapMatrixControl* board = controller->MapMatrixControl.Get()) Player = board->Player;
    }
    SetLevelText();
    SetIdeaText();
    SetOnClickBtn();
    SetUp();
}

void TUVGamePlayScreen::LoadGame(const std::string& value) {
    const std::int64_t step = value == "Next" ? 1 : 0;
    // The sum is taken in 64 bits so that it cannot overflow before the clamp. From level 98
    // "Next" gives 99; from 99 it gives 100, which is cut back to 99, so the last level is played
    // again.
    std::int64_t target = std::int64_t(Level) + step;
    if (target > LastLevel) target = LastLevel;
    if (step == 1 || std::int64_t(Level) + step >= 100) Level = std::int32_t(target);
    LoadGame(int(target));
}

void TUVGamePlayScreen::LoadGame(const std::string& value, int from) {
    Level = from;
    LoadGame(value);
}

void TUVGamePlayScreen::SetLevelText() {
    // Levels count from 0 but are shown from 1: Level 0 reads "1".
    if (engine::ui::Label* label = LevelText.Get()) label->text = std::to_string(std::int64_t(Level) + 1);
}

void TUVGamePlayScreen::SetIdeaText() {
    const std::string title = LevelTitleText(Level), note = LevelNoteText(Level);
    if (engine::ui::Label* label = TitleText.Get()) label->text = title;
    if (engine::ui::Label* label = NoteText.Get()) {
        label->text = note;
        label->Object().SetActive(!note.empty());
    }
    // The rows the level's pieces span, seen through the camera as it frames the level.
    _boardTop = _boardBottom = 0.0f;
    const TUVGameController* controller = TUVGameController::Instance;
    if (!controller || Level < 0 || std::size_t(Level) >= controller->MapMatrixStoreSystem.MapMatrixInfoList.size())
        return;
    const auto& records = controller->MapMatrixStoreSystem.MapMatrixInfoList[std::size_t(Level)].ObjectInfoList;
    Coordinates min, max;
    TUVGameController::LevelCorners(records, min, max);
    const float size = FrameColumns(min.x, max.x, engine::Application::ScreenWidth()).orthographicSize;
    // The range starts inside out, so the first piece on the grid sets both ends. If bottom is
    // still -1 after the loop, no piece was on the grid.
    int top = ObjectsMatrixMap::Height, bottom = -1;
    for (const TUVObjectMapInfo& info : records) {
        if (!ObjectsMatrixMap::Contains(info.x, info.y)) continue;
        top = std::min(top, info.y);
        bottom = std::max(bottom, info.y);
    }
    if (bottom < 0 || size <= 0.0f) return;
    // Row 21 is at the camera's height, the middle of the 9:16 area; a cell is half a view's height / size.
    const float half = engine::ui::ReferenceHeight * 0.5f, perCell = half / size;
    // The offsets differ by one row to give the top row's upper edge and the bottom row's lower
    // edge. For rows 19 to 23 these are 19 - 21.5 = -2.5 and 23 - 20.5 = 2.5 cells from the
    // middle, five cells in all.
    _boardTop = half + (float(top) - 21.5f) * perCell;
    _boardBottom = half + (float(bottom) - 20.5f) * perCell;
}

// Runs each frame from Update and does nothing until the screen has been laid out. It measures the
// free bands above and below the pieces, picks one, and scales the text group to fit it.
void TUVGamePlayScreen::PlaceIdeaText() {
    engine::ui::RectTransform* idea = IdeaText.Get();
    const auto* own = GetComponent<engine::ui::RectTransform>();
    if (!idea || !own || !own->LaidOut()) return;
    const engine::ui::Label* title = TitleText.Get();
    const engine::ui::Label* note = NoteText.Get();
    const bool hasNote = note && note->Object().ActiveSelf() && !note->text.empty();
    const bool any = (title && !title->text.empty()) || hasNote;
    // The group is switched on again before measuring, because an earlier frame may have hidden it
    // for lack of room and the window may have grown since.
    idea->Object().SetActive(any && _boardBottom > _boardTop);
    if (!idea->Object().ActiveSelf()) return;
    // The canvas's 9:16 area starts at y 0; the screen's rectangle reaches over the bars of a taller window.
    const engine::ui::Rect screen = own->WorldRect();
    const float above = TopBar.Get() && TopBar.Get()->LaidOut() ? TopBar.Get()->WorldRect().Bottom() : screen.y;
    float below = screen.Bottom();
    // The lower band ends at the highest upper edge among the buttons on show. Hidden ones, such
    // as undo in hint mode, take no room.
    for (const auto* b : {&HintBtn, &SkipBtn, &LeftBtn, &RightBtn, &UpBtn, &DownBtn, &UndoBtn}) {
        const engine::ui::Button* button = b->Get();
        if (!button || !button->Object().ActiveInHierarchy()) continue;
        const auto* rect = button->GetComponent<engine::ui::RectTransform>();
        if (rect && rect->LaidOut()) below = std::min(below, rect->WorldRect().y);
    }
    const float roomAbove = _boardTop - above - 2 * kIdeaMargin;
    const float roomBelow = below - _boardBottom - 2 * kIdeaMargin;
    // The note wraps onto as many lines as it needs.
    const engine::ui::TextMetrics& metrics = GetScene().Ui().Metrics();
    const std::size_t noteLines =
        hasNote ? std::max<std::size_t>(1, engine::ui::BreakLines(note->text, note->fontSize, kIdeaWidth, true, metrics).size())
                : 0;
    // The note's own rectangle grows with its lines, so that its height agrees with the one
    // counted in need.
    if (engine::ui::Label* n = NoteText.Get())
        if (auto* rect = n->GetComponent<engine::ui::RectTransform>()) rect->sizeDelta.y = float(noteLines) * kNoteLineHeight;
    // A note of two lines needs 60 + 2 * 46 = 152 pixels at full scale; a title alone needs 60.
    const float need = kTitleHeight + float(noteLines) * kNoteLineHeight;
    // The upper band wins whenever the words fit there at full size, even if the lower one is
    // larger. Otherwise the larger band is taken: with need 152, 100 above and 120 below, the
    // words go below. A negative room counts as 0, so the scale never turns negative.
    const bool useAbove = roomAbove >= need || roomAbove >= roomBelow;
    const float room = std::max(useAbove ? roomAbove : roomBelow, 0.0f);
    // Shrunk to the band's height and to the title's width.
    const float widest = title ? metrics.Width(title->text, title->fontSize) : 0.0f;
    // The tighter limit decides. Room 76 for a need of 152 gives 0.5; a title 1250 wide gives 1000
    // / 1250 = 0.8; the result is 0.5.
    float scale = std::min(1.0f, room / need);
    if (widest > kIdeaWidth) scale = std::min(scale, kIdeaWidth / widest);
    // Where the pieces leave no band of a readable height, the words give way to the board.
    if (scale < kIdeaLeastScale) {
        idea->Object().SetActive(false);
        return;
    }
    // Both ends of a band keep the same margin, so its middle can be taken without it. Subtracting
    // screen.y below turns the canvas row into a distance from the screen's upper edge.
    const float middle = useAbove ? (above + _boardTop) * 0.5f : (_boardBottom + below) * 0.5f;
    idea->sizeDelta = {kIdeaWidth, need};
    idea->anchoredPosition = {0.0f, middle - screen.y};
    idea->Object().SetLocalScale({scale, scale, 1.0f});
}

// These handlers hold a plain this, unlike the ad callbacks. Hide clears the same nine buttons,
// and a new button added here has to be added there too.
void TUVGamePlayScreen::SetOnClickBtn() {
    SetOnClick(SkipBtn, [this] { SkipBtnOnclick(); });
    SetOnClick(HintBtn, [this] { HintBtnOnclick(); });
    SetOnClick(MainMenuBtn, [this] { MainMenuBtnOnclick(); });
    SetOnClick(ReplayBtn, [this] { ReplayBtnOnclick(); });
    SetOnClick(LeftBtn, [this] { DirectionPress(EnumInput::Left); });
    SetOnClick(RightBtn, [this] { DirectionPress(EnumInput::Right); });
    SetOnClick(UpBtn, [this] { DirectionPress(EnumInput::Up); });
    SetOnClick(DownBtn, [this] { DirectionPress(EnumInput::Down); });
    SetOnClick(UndoBtn, [this] { UndoBtnOnclick(); });
}

void TUVGamePlayScreen::UndoBtnOnclick() {
    if (GameplayComforts* comforts = Comforts.Get()) comforts->UndoLast();
}

// Resetting the handle makes HintWalkPending answer false at once.
void TUVGamePlayScreen::EndHintWalk() {
    if (_hintWalk) StopRoutine(_hintWalk);
    _hintWalk = {};
}

bool TUVGamePlayScreen::HintWalkPending() const { return _hintWalk && IsRoutinePending(_hintWalk); }

// Prepares an attempt and expects the level to be loaded and Player to be current. A stored status
// of 1 is used up here: it is set back to 0 at the end, so a hint lasts for one attempt and the
// next replay is normal.
void TUVGamePlayScreen::SetUp() {
    // A reload ends the walk through the previous attempt's hint.
    EndHintWalk();
    HintInputList = {};
    isEndGame = false;
    // The recorded moves belong to the board before the reload and must not be taken back on the
    // new one.
    if (GameplayComforts* comforts = Comforts.Get()) comforts->Undo.Clear();
    const int status = Store().GetInt(GamePlayStatusKey, 0);
    const HintInfo* hint = Level >= 0 && std::size_t(Level) < HintInfoSystem.HintInfos.size()
                               ? &HintInfoSystem.HintInfos[std::size_t(Level)]
                               : nullptr;
    const bool hintUsable = hint && !hint->InputList.empty();
    if (status == 1 && !hintUsable)
        engine::Log::Warning("Gameplay: level " + std::to_string(Level) +
                             (hint ? " has an empty hint" : " has no hint") + "; it is played normally");
    if (status == 1 && hintUsable) {
        if (auto* reward = AdsReward.Get()) reward->SetActive(false);
        // The walk removes moves from this copy, so the stored solution stays whole for a later
        // hint.
        InputList = hint->InputList;
        GamePlayStatus = EnumGamePlayStatus::Hint;
        if (TUVWorm* worm = Player.Get()) worm->readKeys = false;
        // hintUsable guarantees at least one move, so the first element exists.
        _SetUpInteractableInputBtn(InputList[0]);
    } else if (status == 0 || status == 1) {
        if (auto* reward = AdsReward.Get()) reward->SetActive(true);
        GamePlayStatus = EnumGamePlayStatus::Normal;
        if (TUVWorm* worm = Player.Get()) worm->readKeys = true;
        _SetUpInteractableInputBtn(EnumInput::Full);
    }
    Store().SetInt(GamePlayStatusKey, 0);
    if (engine::ui::Button* undo = UndoBtn.Get()) undo->Object().SetActive(GamePlayStatus != EnumGamePlayStatus::Hint);
}

// None closes all four buttons, Full opens them without a marker, and a single direction opens and
// marks that button alone. A value outside None to Full changes nothing.
void TUVGamePlayScreen::_SetUpInteractableInputBtn(EnumInput input) {
    const int value = int(input);
    if (value < int(EnumInput::None) || value > int(EnumInput::Full)) return;
    for (EnumInput d : {EnumInput::Left, EnumInput::Right, EnumInput::Up, EnumInput::Down}) {
        engine::ui::Button* button = DirectionButton(d);
        if (!button) continue;
        button->interactable = input == EnumInput::Full || input == d;
        SetMarker(button, input == d);
    }
}

engine::ui::Button* TUVGamePlayScreen::DirectionButton(EnumInput input) const {
    switch (input) {
        case EnumInput::Left: return LeftBtn.Get();
        case EnumInput::Right: return RightBtn.Get();
        case EnumInput::Up: return UpBtn.Get();
        case EnumInput::Down: return DownBtn.Get();
        default: return nullptr;
    }
}

// Common path of the direction buttons and of the keys Update reads. Whether the worm stepped is
// seen from its move lock, closed after the call but open before it, so a press made during a
// running move does not count as a step.
void TUVGamePlayScreen::DirectionPress(EnumInput input) {
    TUVWorm* worm = Player.Get();
    const bool wasFree = worm && !worm->isMove;
    const TUVGameController* controller = TUVGameController::Instance;
    const TUVMapMatrixControl* board = controller ? controller->MapMatrixControl.Get() : nullptr;
    GameplayComforts* comforts = Comforts.Get();
    if (worm && board && comforts)
        comforts->Undo.Move(*worm, *board, input);  // kept for undo when it makes the worm step
    else if (worm)
        worm->Move(input);
    // A step sets the move lock; a press the rules refused leaves it open.
    const bool stepped = wasFree && worm->isMove;
    HintInputList.push_back(input);
    if (GamePlayStatus == EnumGamePlayStatus::Hint) {
        // The buttons stay closed until the routine opens the next one. An earlier routine is
        // stopped first, so two walks never run side by side.
        _SetUpInteractableInputBtn(EnumInput::None);
        EndHintWalk();
        _hintWalk = StartRoutine(SetUpInputBtnAfterTouch(stepped));
    }
}

engine::Routine TUVGamePlayScreen::SetUpInputBtnAfterTouch(bool stepped) {
    // With Left, Up in the list, a press on Left that made a step leaves Up, which is opened next.
    // A refused press leaves the list as it was, and Left opens again.
    if (stepped && !InputList.empty()) InputList.erase(InputList.begin());
    // After the solution's last move no button is opened again.
    if (InputList.empty()) co_return;
    for (;;) {
        // The worm is looked up anew after each wait, because it may have gone in the meantime; a
        // missing worm ends the waiting too.
        const TUVWorm* worm = Player.Get();
        if (!worm || worm->IsStopped()) break;
        co_await engine::WaitSeconds{HintPollSeconds};
    }
    // The attempt may have ended during the wait, so the state is checked again before a button is
    // opened.
    if (isEndGame || InputList.empty()) co_return;
    _SetUpInteractableInputBtn(InputList[0]);
}

void TUVGamePlayScreen::Update() {
    // Placed before the hiding test, so the words keep following the layout while the screen
    // hides.
    PlaceIdeaText();
    if (IsHiding()) return;
    TUVWorm* worm = Player.Get();
    if (!worm) return;
    if (GamePlayStatus != EnumGamePlayStatus::Hint) {
        // The letters, then the arrows, as the worm reads them, but through the
        // direction press so that the steps they make are kept for undo.
        worm->readKeys = false;
        for (const engine::DirectionKey& key : engine::Input::DirectionKeys()) {
            // Checked for each key: once one key has made the worm step, the lock is closed and
            // the other keys of this frame are dropped.
            if (!worm->isSetUpDone || worm->isMove) break;
            if (engine::Input::GetKeyDown(key.key)) DirectionPress(TUVWorm::InputOf(key.direction));
        }
        return;
    }
    worm->readKeys = false;
    for (const engine::DirectionKey& key : engine::Input::DirectionKeys()) {
        if (!engine::Input::GetKeyDown(key.key)) continue;
        engine::ui::Button* button = DirectionButton(TUVWorm::InputOf(key.direction));
        // Going through the button lets its interactable state decide, so a key cannot make a move
        // the hint has not opened. One press is taken per frame.
        if (button && button->IsInteractable()) {
            button->Invoke();
            return;
        }
    }
}

// The interstitial gets no callbacks, so the win screen does not wait for it. That screen's Level
// starts at 0, so it is handed over before the text and the progress are set.
void TUVGamePlayScreen::WinGame() {
    if (isEndGame) return;
    isEndGame = true;
    EndHintWalk();
    if (Level >= 0) ScreenAds::Current().Interstitial(nullptr, nullptr, 0, "");
    if (auto* win = dynamic_cast<TUVWinScreen*>(ShowSubView("TUVWinScreen", false))) {
        win->Level = Level;
        win->SetLevelText();
        win->SetNextLevel();
    }
    Hide();
}

void TUVGamePlayScreen::LoseGame() {
    if (isEndGame) return;
    isEndGame = true;
    EndHintWalk();
    if (auto* lose = dynamic_cast<TUVPopUpLose*>(ShowSubView("TUVPopUpLose", false))) lose->Level = Level;
    PlaySound("Lose");
    // Losses and replays raise the same counter. One callback resets it and the other keeps the
    // raised count; neither touches the screen, which is hidden below. A count that wrapped below
    // 0 is stored without asking for an ad.
    const std::int32_t count = NextCount(ShowInterKey);
    if (count >= 0 && Level >= 0) {
        ScreenAds::Current().Interstitial([] { Store().SetInt(ShowInterKey, 0); },
                                          [count] { Store().SetInt(ShowInterKey, count); }, Level, "GamePlay");
        engine::Log::Info("ShowInter " + std::to_string(count));
    } else {
        Store().SetInt(ShowInterKey, count);
    }
    Hide();
}

// From a counter of 0, the first replay gives 1 and starts at once; the second gives 2 and asks
// for an interstitial, but only from level index 3 on. Replays on indexes 0 to 2 still raise the
// counter, so the first replay on a later level may ask straight away.
void TUVGamePlayScreen::ReplayBtnOnclick() {
    const std::int32_t count = NextCount(ShowInterKey);
    if (count < 2 || Level < 3) {
        Store().SetInt(ShowInterKey, count);
        ReplayGame();
        return;
    }
    engine::Handle<TUVGamePlayScreen> self(this);
    // Both callbacks replay the level, so the attempt restarts whichever is called; they differ
    // only in the count they store.
    ScreenAds::Current().Interstitial(
        [self] {
            Store().SetInt(ShowInterKey, 0);
            if (TUVGamePlayScreen* s = self.Get()) s->ReplayGame();
        },
        [self, count] {
            Store().SetInt(ShowInterKey, count);
            if (TUVGamePlayScreen* s = self.Get()) s->ReplayGame();
        },
        Level, "GamePlay");
    engine::Log::Info("ShowInter " + std::to_string(count));
}

void TUVGamePlayScreen::PlayOnReplayBtn(const char* state) {
    engine::ui::Button* replay = ReplayBtn.Get();
    if (!replay) return;
    if (auto* animator = replay->GetComponent<engine::ui::Animator>()) animator->Play(state);
}

void TUVGamePlayScreen::PlayFlash() {
    if (engine::ui::Animator* animator = Animator.Get()) animator->Play("Flash");
}

// Reloads the controller's current level without going through LoadGame, so the texts and click
// handlers stay. Player must be read again after the load and before SetUp uses it.
void TUVGamePlayScreen::ReplayGame() {
    PlayOnReplayBtn("BtnHoldFX Idle");
    if (TUVGameController* controller = TUVGameController::Instance) {
        controller->LoadGame(controller->CurrentLevel);
        if (TUVMapMatrixControl* board = controller->MapMatrixControl.Get()) Player = board->Player;
    }
    PlayFlash();
    PlaySound("Button");
    SetUp();
}

void TUVGamePlayScreen::HintBtnOnclick() {
    engine::Handle<TUVGamePlayScreen> self(this);
    ScreenAds::Current().Rewarded(
        [self] {
            TUVGamePlayScreen* s = self.Get();
            if (!s) return;
            // Stored before the replay, because SetUp reads the request during ReplayGame and
            // clears it. The second callback is null, so without the reward the attempt goes on
            // unchanged.
            Store().SetInt(GamePlayStatusKey, 1);
            s->ReplayGame();
        },
        nullptr, Level, "GamePlay");
}

void TUVGamePlayScreen::SkipBtnOnclick() {
    engine::Handle<TUVGamePlayScreen> self(this);
    ScreenAds::Current().Rewarded(
        [self] {
            TUVGamePlayScreen* s = self.Get();
            if (!s) return;
            s->PlayOnReplayBtn("BtnHoldFX Idle");
            // On level 99 the clamp in LoadGame makes a skip start the same level again.
            s->LoadGame("Next");
            s->PlayFlash();
            PlaySound("Button");
        },
        nullptr, Level, "GamePlay");
}

void TUVGamePlayScreen::MainMenuBtnOnclick() {
    if (TUVGameController* controller = TUVGameController::Instance)
        if (TUVMapMatrixControl* board = controller->MapMatrixControl.Get()) board->ResetGame();
    // The flag lets the menu ask for an interstitial when a level is chosen there; GoToLevel reads
    // it.
    if (auto* menu = ShowSubView<TUVMainMenuScreen>(false)) menu->ShowAdsInter = true;
    PlaySound("Button");
    Hide();
}
