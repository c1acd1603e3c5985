#pragma once
// The level's exit: a board piece that spins while the level is shown and,
// when the worm wins, draws the worm in one segment per pass and hides each
// segment that has arrived.
#include "game/pieces/TUVObject.h"
#include "platform/Handle.h"
#include "platform/Routine.h"

class TUVWorm;
class TUVPieceOfWorm;

class TUVWinGate : public TUVObject {
public:
    // Spin rate in degrees per second (counter-clockwise for positive values).
    float Speed = 0.0f;

    // Starts one entry pass for that worm on the gate.
    void WormMoveToGate(engine::Handle<TUVWorm> worm);
    // One entry pass, a routine: with the head on the gate, every segment not
    // yet inside moves one cell along the worm's own path (the first one onto
    // the gate); every segment on the gate gets a hiding routine; 0.25 s later
    // the next pass starts unless the tail is in. A pass that finds the head
    // off the gate (or the worm gone or empty) ends at once, moving and hiding
    // nothing.
    // The routines hold handles: a worm or segment gone by the time they run
    // (or resume) is left alone.
    engine::Routine EnumWormMoveToGate(engine::Handle<TUVWorm> worm);
    // Hides one segment 0.25 s later (deactivates its object, if it still exists).
    engine::Routine EnumSetActive(engine::Handle<TUVPieceOfWorm> piece);

protected:
    // After all updates of every frame: turn by Speed x the frame's duration.
    void LateUpdate() override;
};
