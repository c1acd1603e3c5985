#pragma once
// Taking moves back. The game is deterministic, so the board after n moves is
// the level's start with those n moves played: MoveUndo keeps the direction
// presses that made the worm step since the level was loaded, and undoes the
// last by loading the level again and replaying the others at once, inside
// the call. Only the board is stepped (Scene::StepPart over the worm, board
// control, the spawned pieces and the camera): no other routine runs, no
// sound plays, no setting is written, and the board then shows at rest.
#include <functional>
#include <vector>

#include "game/core/GridModel.h"
#include "platform/Handle.h"

namespace engine {
class GameObject;
}
class TUVGameController;
class TUVMapMatrixControl;
class TUVObject;
class TUVWorm;

class MoveUndo {
public:
    // The owner's own refusals (the gameplay screen: hint mode, a level that
    // has ended, the screen being hidden). Unset refuses nothing.
    std::function<bool()> IsRefused;
    // Loads the level again from its start. Unset: the controller's
    // LoadGame(CurrentLevel), as the gameplay screen plays stored levels.
    std::function<void()> Reload;
    // Game seconds a replay may take per move before it is given up (a board
    // that never comes to rest).
    double RestSecondsPerMove = 30.0;

    // Forgets every kept move (a level has been loaded).
    void Clear();
    // A direction press: the worm's Move(input), keeping the input when the
    // worm stepped (its move lock closed) on the level on the board.
    void Move(TUVWorm& worm, const TUVMapMatrixControl& board, EnumInput input);
    // The kept moves, oldest first.
    const std::vector<EnumInput>& Moves() const { return _moves; }

    // A move is kept, the board is at rest, the worm has neither won nor
    // died, and IsRefused does not refuse.
    bool CanUndo(const TUVGameController& controller) const;
    // Takes the last kept move back. False, changing nothing, when CanUndo is
    // false; false with an error logged when the replay did not come to rest.
    bool Undo(TUVGameController& controller);

    // True for the objects a board replay steps: the worm, board control and
    // the pieces, the spawner, the camera and the controller, with their children.
    static bool IsBoardObject(const engine::GameObject& object, const TUVGameController& controller);

private:
    // Drops the kept moves when the level on the board is no longer the one they were made on.
    void Follow(const TUVMapMatrixControl& board);

    std::vector<EnumInput> _moves;
    engine::Handle<TUVObject> _levelMark;  // the first piece of the level the moves belong to
    const TUVObject* _levelMarkAddress = nullptr;
};
