/*
 * Turns keys and swipes into the screen's own actions, each behind a check that can refuse it.
 * Update polls the keys every frame, while Swipe, CanUndo and UndoLast wait to be called. Undo
 * goes to MoveUndo, which is given its reasons to refuse in Awake.
 */
#include "game/screens/GameplayComforts.h"

#include "game/core/TUVGameController.h"
#include "game/pieces/TUVWorm.h"
#include "platform/ui/Widgets.h"

void GameplayComforts::Awake() {
    Undo.IsRefused = [this] { return Says(IsHintMode) || Says(IsEnded) || Says(IsHiding); };
}

TUVGameController* GameplayComforts::ControllerNow() const {
    if (TUVGameController* c = Controller.Get()) return c;
    return TUVGameController::Instance;
}

bool GameplayComforts::CanUndo() const {
    const TUVGameController* controller = ControllerNow();
    return controller && Undo.CanUndo(*controller);
}

bool GameplayComforts::UndoLast() {
    TUVGameController* controller = ControllerNow();
    return controller && Undo.Undo(*controller);
}

bool GameplayComforts::Restart() {
    if (Says(IsEnded) || Says(IsHiding) || !OnRestart) return false;
    OnRestart();
    return true;
}

// InputOf maps the swipe to the worm's input; a button that is missing or not interactable leaves
// the swipe unpressed and the result false.
bool GameplayComforts::Swipe(engine::Direction direction) {
    if (!DirectionButton) return false;
    engine::ui::Button* button = DirectionButton(TUVWorm::InputOf(direction));
    if (!button || !button->IsInteractable()) return false;
    button->Invoke();
    return true;
}

void GameplayComforts::ReadKeys() {
    using engine::Input;
    using engine::Key;
    if (Input::GetKeyDown(Key::Z) || Input::GetKeyDown(Key::Backspace))
        UndoLast();
    else if (Input::GetKeyDown(Key::R))
        Restart();
}
