#include "game/screens/TUVGamePlayScreen.h"

#include <cstdint>

#include "game/core/TUVGameController.h"
#include "game/core/TUVMapMatrixControl.h"
#include "game/pieces/TUVWorm.h"
#include "game/screens/GameplayComforts.h"
#include "game/screens/ScreenAds.h"
#include "game/screens/TUVEndScreens.h"
#include "game/screens/TUVMenuScreens.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Swipe.h"
#include "platform/ui/Widgets.h"

namespace {
engine::Settings& Store() { return engine::Settings::Current(); }

// The stored count plus one, wrapping as 32-bit arithmetic does (INT32_MAX + 1
// is INT32_MIN), without signed overflow.
std::int32_t NextCount(const char* key) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Store().GetInt(key, 0)) + 1u);
}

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
    if (Comforts) return;
    auto& comforts = Object().AddComponent<GameplayComforts>();
    Comforts = engine::Handle<GameplayComforts>(&comforts);
    engine::Handle<TUVGamePlayScreen> self(this);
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

void TUVGamePlayScreen::Hide() {
    for (auto* b : {&HintBtn, &SkipBtn, &MainMenuBtn, &ReplayBtn, &LeftBtn, &RightBtn, &UpBtn, &DownBtn})
        ClearOnClick(*b);
    if (TUVWorm* worm = Player.Get()) worm->readKeys = true;
    TUVView::Hide();
}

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

void TUVGamePlayScreen::LoadGame(int index) {
    Level = index;
    if (TUVGameController* controller = TUVGameController::Instance) {
        controller->LoadGame(index);
        if (TUVMapMatrixControl* board = controller->MapMatrixControl.Get()) Player = board->Player;
    }
    SetLevelText();
    SetOnClickBtn();
    SetUp();
}

void TUVGamePlayScreen::LoadGame(const std::string& value) {
    const std::int64_t step = value == "Next" ? 1 : 0;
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
    if (engine::ui::Label* label = LevelText.Get()) label->text = std::to_string(std::int64_t(Level) + 1);
}

void TUVGamePlayScreen::SetOnClickBtn() {
    SetOnClick(SkipBtn, [this] { SkipBtnOnclick(); });
    SetOnClick(HintBtn, [this] { HintBtnOnclick(); });
    SetOnClick(MainMenuBtn, [this] { MainMenuBtnOnclick(); });
    SetOnClick(ReplayBtn, [this] { ReplayBtnOnclick(); });
    SetOnClick(LeftBtn, [this] { DirectionPress(EnumInput::Left); });
    SetOnClick(RightBtn, [this] { DirectionPress(EnumInput::Right); });
    SetOnClick(UpBtn, [this] { DirectionPress(EnumInput::Up); });
    SetOnClick(DownBtn, [this] { DirectionPress(EnumInput::Down); });
}

void TUVGamePlayScreen::EndHintWalk() {
    if (_hintWalk) StopRoutine(_hintWalk);
    _hintWalk = {};
}

bool TUVGamePlayScreen::HintWalkPending() const { return _hintWalk && IsRoutinePending(_hintWalk); }

void TUVGamePlayScreen::SetUp() {
    // A reload ends the walk through the previous attempt's hint.
    EndHintWalk();
    HintInputList = {};
    isEndGame = false;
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
        InputList = hint->InputList;
        GamePlayStatus = EnumGamePlayStatus::Hint;
        if (TUVWorm* worm = Player.Get()) worm->readKeys = false;
        _SetUpInteractableInputBtn(InputList[0]);
    } else if (status == 0 || status == 1) {
        if (auto* reward = AdsReward.Get()) reward->SetActive(true);
        GamePlayStatus = EnumGamePlayStatus::Normal;
        if (TUVWorm* worm = Player.Get()) worm->readKeys = true;
        _SetUpInteractableInputBtn(EnumInput::Full);
    }
    Store().SetInt(GamePlayStatusKey, 0);
}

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
        _SetUpInteractableInputBtn(EnumInput::None);
        EndHintWalk();
        _hintWalk = StartRoutine(SetUpInputBtnAfterTouch(stepped));
    }
}

engine::Routine TUVGamePlayScreen::SetUpInputBtnAfterTouch(bool stepped) {
    if (stepped && !InputList.empty()) InputList.erase(InputList.begin());
    if (InputList.empty()) co_return;
    for (;;) {
        const TUVWorm* worm = Player.Get();
        if (!worm || worm->IsStopped()) break;
        co_await engine::WaitSeconds{HintPollSeconds};
    }
    if (isEndGame || InputList.empty()) co_return;
    _SetUpInteractableInputBtn(InputList[0]);
}

void TUVGamePlayScreen::Update() {
    if (IsHiding()) return;
    TUVWorm* worm = Player.Get();
    if (!worm) return;
    if (GamePlayStatus != EnumGamePlayStatus::Hint) {
        // The letters, then the arrows, as the worm reads them, but through the
        // direction press so that the steps they make are kept for undo.
        worm->readKeys = false;
        for (const engine::DirectionKey& key : engine::Input::DirectionKeys()) {
            if (!worm->isSetUpDone || worm->isMove) break;
            if (engine::Input::GetKeyDown(key.key)) DirectionPress(TUVWorm::InputOf(key.direction));
        }
        return;
    }
    worm->readKeys = false;
    for (const engine::DirectionKey& key : engine::Input::DirectionKeys()) {
        if (!engine::Input::GetKeyDown(key.key)) continue;
        engine::ui::Button* button = DirectionButton(TUVWorm::InputOf(key.direction));
        if (button && button->IsInteractable()) {
            button->Invoke();
            return;
        }
    }
}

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

void TUVGamePlayScreen::ReplayBtnOnclick() {
    const std::int32_t count = NextCount(ShowInterKey);
    if (count < 2 || Level < 3) {
        Store().SetInt(ShowInterKey, count);
        ReplayGame();
        return;
    }
    engine::Handle<TUVGamePlayScreen> self(this);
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
            s->LoadGame("Next");
            s->PlayFlash();
            PlaySound("Button");
        },
        nullptr, Level, "GamePlay");
}

void TUVGamePlayScreen::MainMenuBtnOnclick() {
    if (TUVGameController* controller = TUVGameController::Instance)
        if (TUVMapMatrixControl* board = controller->MapMatrixControl.Get()) board->ResetGame();
    if (auto* menu = ShowSubView<TUVMainMenuScreen>(false)) menu->ShowAdsInter = true;
    PlaySound("Button");
    Hide();
}
