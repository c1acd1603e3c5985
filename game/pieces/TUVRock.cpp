/*
 * Moves the rock one cell for a push or a fall, puts the new cell into its history and then raises
 * the end-of-move event.
 */
#include "game/pieces/TUVRock.h"

void TUVRock::Start() {
    PieceOfWormList.push_back(this);
    _speed = 0.19f;
    CoordinateList.insert(CoordinateList.begin(), Coordinates);
}

void TUVRock::MoveFunction(EnumInput input) {
    switch (input) {
        case EnumInput::Up:
            MoveUp();
            break;
        case EnumInput::Down:
            MoveDown();
            break;
        case EnumInput::Left:
            MoveLeft();
            break;
        case EnumInput::Right:
            MoveRight();
            break;
        default:
            break;
    }
    // Reached for an unhandled input too, which then repeats the current cell at the front of the
    // history.
    CoordinateList.insert(CoordinateList.begin(), Coordinates);
    if (OnEndMove) OnEndMove(*this);
}

void TUVRock::RockCheck() { StartRoutine(EnumCheckAfterMove()); }

engine::Routine TUVRock::EnumCheckAfterMove() {
    co_await engine::WaitSeconds{0.1f};
    // With no callback set the rock stays where it is.
    if (OnCouldMove && OnCouldMove(EnumInput::None, PieceOfWormList) == EnumWormStatus::Fall) Fall();
}

void TUVRock::Fall() {
    FallDown();
    CoordinateList.insert(CoordinateList.begin(), Coordinates);
    if (OnEndMove) OnEndMove(*this);
    // A drop of three rows therefore takes four checks, the last one answering something other
    // than Fall.
    StartRoutine(EnumCheckAfterMove());
}
