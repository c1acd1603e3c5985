#pragma once
// What players of the genre expect on the gameplay screen, beside its own
// buttons: taking moves back (Z, Backspace, Ctrl+Z, the undo button), a
// restart key (R, what the replay button does), and swipes on the board that
// press the direction button of their main axis. The gameplay screen owns one,
// routes its direction presses through Undo.Move, and says through the
// callbacks when it is in hint mode, when the level has ended and when it is
// being hidden; an unset callback says no.
//
// Undo is refused while the worm moves, in hint mode, after a win or a loss
// and while the screen hides (MoveUndo). A restart is refused after the end of
// the level and while the screen hides. A swipe is a press of its button:
// nothing when that button cannot be pressed now (hint mode leaves only the
// marked one).
#include <functional>

#include "game/core/GridModel.h"
#include "game/core/MoveUndo.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Input.h"

class TUVGameController;
namespace engine::ui {
class Button;
}

class GameplayComforts : public engine::Component {
public:
    // The board's controller; empty: TUVGameController::Instance.
    engine::Handle<TUVGameController> Controller;
    MoveUndo Undo;

    std::function<bool()> IsHintMode;
    std::function<bool()> IsEnded;
    std::function<bool()> IsHiding;
    // The replay button's action.
    std::function<void()> OnRestart;
    // The direction button of an input (Left, Right, Up, Down).
    std::function<engine::ui::Button*(EnumInput)> DirectionButton;

    // Undo is possible now (what the undo button shows).
    bool CanUndo() const;
    // Takes the last move back; false when refused.
    bool UndoLast();
    // The replay button's action, unless the level has ended or the screen hides.
    bool Restart();
    // A swipe: presses the direction button when it can be pressed now. True when pressed.
    bool Swipe(engine::Direction direction);

    // Z (with Ctrl too) and Backspace undo, R restarts; at most one of them per frame.
    void ReadKeys();

protected:
    void Awake() override;
    void Update() override { ReadKeys(); }

private:
    TUVGameController* ControllerNow() const;
    bool Says(const std::function<bool()>& f) const { return f && f(); }
};
