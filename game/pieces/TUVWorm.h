#pragma once
// The player's worm: an ordered list of segments (head first, tail last) and
// the history of the cells it has occupied (newest first). It turns one
// direction input into one animated step of every segment, asking the rules
// first through OnCouldMove, and raises an event after the step so that board
// control can rewrite the board and look for a win or a loss. 0.1 s after
// every step it asks again (input None) and falls one row when told to; the
// move lock opens 0.12 s after the step.
//
// The worm keeps no board of its own. Board control fills PieceOfWormList,
// calls SetUp and sets the callbacks; an unset callback is skipped, and an
// unset OnCouldMove answers None.
#include <functional>
#include <string>
#include <vector>

#include "game/core/GridModel.h"
#include "game/pieces/TUVPieceOfWorm.h"
#include "game/pieces/WormNeck.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Input.h"
#include "platform/Routine.h"

// Cells, newest first; entries are values.
using TUVCoordinateList = std::vector<Coordinates>;

class TUVWorm : public engine::Component {
public:
    // The rule check: what `input` does to the worm as it stands.
    using OnCouldMoveDelegate = std::function<EnumWormStatus(EnumInput input, const TUVPieceOfWormList& list)>;
    // After a plain step, a push and every fall row (not after eating).
    using OnEndMoveDelegate = std::function<void(const TUVPieceOfWormList& list)>;
    // After the head has entered an apple's cell and its new cell leads the
    // history. The receiver adds the new segment at index 1 of `list` (the
    // worm's own list), so both lists are passed for writing.
    using OnEatAppleDelegate = std::function<void(TUVPieceOfWormList& list, TUVCoordinateList& coordinates)>;
    // During a push: the head has entered the rock's cell, the body has not
    // moved yet.
    using OnMoveRockDelegate = std::function<void(EnumInput input, const TUVPieceOfWormList& list)>;
    // Plays a named sound ("Move") through the game's sound player.
    using OnPlaySoundDelegate = std::function<void(const std::string& name)>;

    // The last answer Move(EnumInput) stored; Dead makes Move ignore all
    // input. Board control writes Dead on a loss and Win on a win.
    EnumWormStatus WormStatus = EnumWormStatus::None;
    // The segments, head first. The worm only refers to them; board control
    // creates and destroys their objects.
    TUVPieceOfWormList PieceOfWormList;
    // Cell history, newest first: entry k (k below the segment count) is the
    // current cell of segment k. Steps insert at the front; older entries stay
    // until the next reset.
    TUVCoordinateList CoordinateList;

    OnCouldMoveDelegate OnCouldMove;
    OnEndMoveDelegate OnEndMove;
    OnEatAppleDelegate OnEatApple;
    OnMoveRockDelegate OnMoveRock;
    // Where the worm's sounds go (set by whoever wires the worm to the sound
    // player); unset plays nothing.
    OnPlaySoundDelegate OnPlaySound;

    // Set-up has finished; the keyboard is read only while this is true.
    bool isSetUpDone = false;
    // The move lock: a step operation that finds it true does nothing.
    bool isMove = false;
    // The per-frame read of A, S, D, W. The gameplay screen turns it off while
    // it takes the keys itself (hint mode, where only one direction may be used).
    bool readKeys = true;
    // The lists have just been emptied and may be filled; SetUp clears it.
    bool isReset = true;

    // Empties the worm for a new level: isReset, switched on, WormStatus None,
    // new empty lists, isSetUpDone and isMove false, every routine stopped.
    // The segments' objects are not touched.
    void ResetWorm();
    // Orders the segments head first and fills the history with their cells.
    // Without a preceding reset it resets first (leaving an empty worm).
    void SetUp();
    // Orders a segment list head first, in place (element 0, the cell scanned
    // last, stays the head).
    static void SortPieceOfWormList(TUVPieceOfWormList& list);

    // The player's move: asks OnCouldMove twice (the first answer is stored in
    // WormStatus, the second is acted on). Nothing when OnCouldMove is unset,
    // the worm is switched off, or WormStatus is Dead.
    void Move(EnumInput input);
    // The dispatch alone, with the integer taken as an EnumInput: one asking,
    // no guard but the one for an unset OnCouldMove.
    void Move(int index);
    // The plain step.
    void MoveFunction(EnumInput input);
    // The after-step check: 0.1 s, ask (None) and fall on Fall, 0.02 s, open
    // the move lock.
    engine::Routine EnumCheckAfterMove();
    // Does nothing.
    void Stay();
    // The worm has stopped: the move lock is open and no check of its own is
    // pending. The lock alone is not enough: during a fall it opens 0.02 s
    // after each row's check while the next row is already under way, and a
    // press then is answered Fall and lost.
    bool IsStopped() const { return !isMove && !HasPendingRoutines(); }

    // The keyboard: while set up and not locked, each of `keys` that went
    // down in this frame, in order, is passed to Move as its direction.
    void ReadKeys(std::span<const engine::DirectionKey> keys);
    // The input of a direction.
    static EnumInput InputOf(engine::Direction direction);

    // The eating step: only the head moves; OnEatApple adds the new segment.
    void EatAppleAndSpawnNewPiece(EnumInput input);
    // The pushing step: head into the rock's cell, OnMoveRock, then the body.
    void MoveRock(EnumInput input);
    // One row of falling (the lock is set, not tested). Nothing while
    // switched off.
    void Fall();
    // True when a segment is below the board (row 45 or more) and the fall-out
    // routine has been started.
    bool CheckFallOut();
    // Starts the fall-out routine.
    void FallOut();
    // The fall-out routine: a row every 0.05 s until the head is below row 45.
    engine::Routine EnumFallOut();

protected:
    // The keyboard's letters: A, S, D, W as Left, Down, Right, Up, in that
    // order (Input::DirectionLetters).
    void Update() override;
    // The neck's joint (WormNeck.h): made with the worm, placed after the tweens.
    void Awake() override;
    void LateUpdate() override;

private:
    WormNeckState _neck;
    void PlaySound(const std::string& name);
    EnumWormStatus AskCouldMove(EnumInput input);
    void Dispatch(EnumInput input, EnumWormStatus answer);
    // Segment 0 one cell in the input's direction (no move for other inputs).
    void MoveHead(EnumInput input);
    // Segment i + 1 to history entry i + 1, facing entry i, head to tail.
    void FollowHead();
    // Every segment one row down, tail to head, each new cell into the history.
    void DropOneRow();
};
