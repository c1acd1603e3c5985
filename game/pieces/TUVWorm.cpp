/*
 * Turns key presses into steps: Move asks the rules, Dispatch picks the plain, eating or pushing
 * step, and that step closes the move lock, moves the head, extends the cell history and starts
 * EnumCheckAfterMove. That routine asks again with None, lets Fall drop the worm and reopens the
 * lock. A fall leads either to another check or to the fall-out routine. Steps pair segments with
 * history entries by index, so SetUp must run once the segment list is filled and before the first
 * move.
 */
#include "game/pieces/TUVWorm.h"

#include "game/pieces/WormNeck.h"

#include "game/core/SegmentOrder.h"
#include "platform/Input.h"
#include "platform/Scene.h"

void TUVWorm::ResetWorm() {
    isReset = true;
    SetEnabled(true);
    WormStatus = EnumWormStatus::None;
    PieceOfWormList = TUVPieceOfWormList();
    CoordinateList = TUVCoordinateList();
    isSetUpDone = false;
    isMove = false;
    // A check left over from the old level could otherwise drop the new worm or open its lock in
    // the middle of a step.
    StopAllRoutines();
}

void TUVWorm::SetUp() {
    // isReset starts out true, so the first SetUp keeps the segments it was given. A second one
    // without a reset empties the list here, and the sort and the loop below find nothing.
    if (!isReset) ResetWorm();
    SortPieceOfWormList(PieceOfWormList);
    // Walking head to tail while appending gives entry k the cell of segment k, the order
    // FollowHead relies on.
    for (const auto& piece : PieceOfWormList)
        if (piece) CoordinateList.push_back(piece->Coordinates);
    isSetUpDone = true;
    isReset = false;
}

void TUVWorm::SortPieceOfWormList(TUVPieceOfWormList& list) {
    SortSegmentsHeadFirst(list, [](const engine::Handle<TUVPieceOfWorm>& piece) {
        return piece ? piece->Coordinates : Coordinates();
    });
}

EnumWormStatus TUVWorm::AskCouldMove(EnumInput input) {
    return OnCouldMove ? OnCouldMove(input, PieceOfWormList) : EnumWormStatus::None;
}

void TUVWorm::Move(EnumInput input) {
    if (!OnCouldMove || !Enabled() || WormStatus == EnumWormStatus::Dead) return;
    WormStatus = AskCouldMove(input);
    // Asked once more: the step follows the second answer.
    Dispatch(input, AskCouldMove(input));
}

void TUVWorm::Move(int index) {
    if (!OnCouldMove) return;
    const auto input = static_cast<EnumInput>(index);
    // Unlike the other overload, this one neither tests nor stores WormStatus.
    Dispatch(input, AskCouldMove(input));
}

void TUVWorm::Dispatch(EnumInput input, EnumWormStatus answer) {
    switch (answer) {
        case EnumWormStatus::EatApple:
            EatAppleAndSpawnNewPiece(input);
            break;
        case EnumWormStatus::MoveRock:
            MoveRock(input);
            break;
        case EnumWormStatus::Move:
            MoveFunction(input);
            break;
        // Fall lands here as well: a key press never starts a fall, only the after-step check
        // does.
        default:
            break;
    }
}

void TUVWorm::Awake() { MakeWormNeck(Object()); }

void TUVWorm::LateUpdate() { PlaceWormNeck(Object(), PieceOfWormList, _neck); }

void TUVWorm::Update() {
    if (readKeys) ReadKeys(engine::Input::DirectionLetters());
}

void TUVWorm::ReadKeys(std::span<const engine::DirectionKey> keys) {
    if (!isSetUpDone || isMove) return;
    // Every key is tested; once one has started a step the lock turns the
    // rest away, but the rules are still asked for them.
    for (const engine::DirectionKey& key : keys)
        if (engine::Input::GetKeyDown(key.key)) Move(InputOf(key.direction));
}

EnumInput TUVWorm::InputOf(engine::Direction direction) {
    switch (direction) {
        case engine::Direction::Up: return EnumInput::Up;
        case engine::Direction::Down: return EnumInput::Down;
        case engine::Direction::Left: return EnumInput::Left;
        case engine::Direction::Right: return EnumInput::Right;
    }
    return EnumInput::None;
}

void TUVWorm::PlaySound(const std::string& name) {
    if (OnPlaySound) OnPlaySound(name);
}

void TUVWorm::MoveHead(EnumInput input) {
    if (PieceOfWormList.empty() || !PieceOfWormList[0]) return;
    TUVPieceOfWorm& head = *PieceOfWormList[0];
    switch (input) {
        case EnumInput::Up:
            head.MoveUp();
            break;
        case EnumInput::Down:
            head.MoveDown();
            break;
        case EnumInput::Left:
            head.MoveLeft();
            break;
        case EnumInput::Right:
            head.MoveRight();
            break;
        default:
            break;
    }
}

void TUVWorm::FollowHead() {
    // Needs the head's new cell at the front of the history already. Example: the head goes from
    // (5,3) to (6,3) with segment 1 on (4,3). The history is then (6,3), (5,3), (4,3), so segment
    // 1 moves to entry 1, (5,3), facing entry 0, (6,3). The second bound keeps a short history
    // from being read past its end.
    for (std::size_t i = 0; i + 1 < PieceOfWormList.size() && i + 1 < CoordinateList.size(); ++i)
        if (auto* piece = PieceOfWormList[i + 1].Get()) piece->MoveToCoordinates(CoordinateList[i + 1], CoordinateList[i]);
}

void TUVWorm::MoveFunction(EnumInput input) {
    if (isMove) return;
    isMove = true;
    MoveHead(input);
    PlaySound("Move");
    if (!PieceOfWormList.empty() && PieceOfWormList[0])
        CoordinateList.insert(CoordinateList.begin(), PieceOfWormList[0]->Coordinates);
    FollowHead();
    // Comes before the check is started, so board control can update the board that the rules are
    // asked about 0.1 s later.
    if (OnEndMove) OnEndMove(PieceOfWormList);
    StartRoutine(EnumCheckAfterMove());
}

engine::Routine TUVWorm::EnumCheckAfterMove() {
    co_await engine::WaitSeconds{0.1f};
    if (AskCouldMove(EnumInput::None) == EnumWormStatus::Fall) Fall();
    co_await engine::WaitSeconds{0.02f};
    isMove = false;
}

void TUVWorm::Stay() {}

void TUVWorm::EatAppleAndSpawnNewPiece(EnumInput input) {
    if (isMove) return;
    isMove = true;
    MoveHead(input);
    // FollowHead is not called in this step because the body stays put. A head going from (5,3) to
    // (6,3) leaves (5,3) as entry 1, which matches the new segment at index 1, and the older
    // segments shift by one along with their entries.
    if (!PieceOfWormList.empty() && PieceOfWormList[0])
        CoordinateList.insert(CoordinateList.begin(), PieceOfWormList[0]->Coordinates);
    // Board control adds the new segment behind the head and plays "Eat".
    if (OnEatApple) OnEatApple(PieceOfWormList, CoordinateList);
    StartRoutine(EnumCheckAfterMove());
}

void TUVWorm::MoveRock(EnumInput input) {
    if (isMove) return;
    isMove = true;
    MoveHead(input);
    PlaySound("Move");
    // The rock starts its own step now, before any body segment moves.
    if (OnMoveRock) OnMoveRock(input, PieceOfWormList);
    // During OnMoveRock entry 0 was still the head's old cell. The insert must come before
    // FollowHead, or the body would be sent to the cells it already occupies.
    if (!PieceOfWormList.empty() && PieceOfWormList[0])
        CoordinateList.insert(CoordinateList.begin(), PieceOfWormList[0]->Coordinates);
    FollowHead();
    if (OnEndMove) OnEndMove(PieceOfWormList);
    StartRoutine(EnumCheckAfterMove());
}

void TUVWorm::DropOneRow() {
    // Tail first, so that the head's cell is inserted last and ends up as entry 0. A head on (2,4)
    // and a tail on (1,4) give (2,5), (1,5), followed by the old entries. The test also
    // decrements, so i runs from size - 1 to 0 and an empty list is skipped.
    for (std::size_t i = PieceOfWormList.size(); i-- > 0;) {
        TUVPieceOfWorm* piece = PieceOfWormList[i].Get();
        if (!piece) continue;
        piece->FallDown();
        CoordinateList.insert(CoordinateList.begin(), piece->Coordinates);
    }
}

void TUVWorm::Fall() {
    if (!Enabled()) return;
    PlaySound("Move");
    isMove = true;  // a fall always proceeds
    DropOneRow();
    if (OnEndMove) OnEndMove(PieceOfWormList);
    // Once a segment is below the board, the fall-out routine takes over the dropping and no new
    // rule check is started.
    if (!CheckFallOut()) StartRoutine(EnumCheckAfterMove());
}

bool TUVWorm::CheckFallOut() {
    for (const auto& piece : PieceOfWormList) {
        if (piece && piece->Coordinates.y > ObjectsMatrixMap::Height - 1) {
            StartRoutine(EnumFallOut());
            // Stops at the first segment found; going on would start one fall-out routine per
            // segment and multiply the falling speed.
            return true;
        }
    }
    return false;
}

void TUVWorm::FallOut() { StartRoutine(EnumFallOut()); }

engine::Routine TUVWorm::EnumFallOut() {
    co_await engine::WaitSeconds{0.05f};
    // An emptied worm has no head to follow.
    if (CoordinateList.empty() || CoordinateList[0].y > ObjectsMatrixMap::Height) co_return;
    // Puts the head's new cell at entry 0, which the next pass tests. With 45 rows, a head on row
    // 45 drops once more to 46, and the pass after that ends the chain. OnEndMove is not raised
    // for these rows.
    DropOneRow();
    StartRoutine(EnumFallOut());
}
