#pragma once
// The pushable rock: a board piece of one cell that the worm pushes one cell
// sideways or up, and that falls one row at a time while nothing holds it.
// It reuses the segment moves and behaves like a worm of a single segment: a
// one-element segment list (itself), a cell history, a rule check after each
// move and an end-of-move event for board control.
#include <functional>
#include <vector>

#include "game/core/GridModel.h"
#include "game/pieces/TUVPieceOfWorm.h"
#include "platform/Routine.h"

class TUVRock : public TUVPieceOfWorm {
public:
    // The segment list the rules see: the rock alone.
    using PieceList = std::vector<TUVPieceOfWorm*>;
    // The rock's rule check: (input, segment list) -> answer. The rock always
    // asks with None; Fall makes it drop one row.
    using OnCouldMoveDelegate = std::function<EnumWormStatus(EnumInput, const PieceList&)>;
    using OnEndMoveDelegate = std::function<void(TUVRock&)>;

    // The rock itself as its only element, from its first activation on.
    PieceList PieceOfWormList;
    // Cell history, newest first: entry 0 is the current cell, entry 1 the
    // cell before the last push or fall. Copies; never trimmed.
    std::vector<::Coordinates> CoordinateList;
    // Set by board control.
    OnCouldMoveDelegate OnCouldMove;
    // Raised after every push and every fall, with the rock itself.
    OnEndMoveDelegate OnEndMove;

    // One pushed step: Up, Down, Left or Right moves the rock one cell (turn
    // over _rotaSpeed, slide over _speed); any other input leaves it. Then the
    // cell goes to the front of the history and OnEndMove is raised. No check
    // is started here.
    void MoveFunction(EnumInput input);
    // Starts the after-move check on the rock.
    void RockCheck();
    // The after-move check: 0.1 s later, asks OnCouldMove(None, list) and
    // falls on Fall. Board control starts it on every rock after each worm
    // step; the rock starts it itself after each fall.
    engine::Routine EnumCheckAfterMove();
    // One row down (FallDown), history, OnEndMove, then a new check.
    void Fall();

protected:
    // First activation: joins its own segment list, slides in 0.19 s, and its
    // cell becomes history entry 0.
    void Start() override;
};
