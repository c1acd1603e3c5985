/*
 * Takes back a move by starting the level again and replaying the recorded moves without the last:
 * after three moves, a reload and two presses. The list belongs to one loaded level, recognised by
 * the board's first piece, and holds only moves made through MoveUndo::Move. Undo copies that list
 * before the reload, then steps the board's objects until the replay has settled.
 */
#include "game/core/MoveUndo.h"

#include <string>

#include "game/core/GameScene.h"
#include "game/core/TUVGameController.h"
#include "game/core/TUVMapMatrixControl.h"
#include "game/pieces/TUVCamera.h"
#include "game/pieces/TUVObject.h"
#include "game/pieces/TUVSpawner.h"
#include "game/pieces/TUVWorm.h"
#include "platform/FrameDriver.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace {

const TUVObject* FirstPiece(const TUVMapMatrixControl& board) {
    return board.ObjectList.empty() ? nullptr : board.ObjectList.front().Get();
}

}  // namespace

void MoveUndo::Clear() {
    _moves.clear();
    _levelMark = {};
    _levelMarkAddress = nullptr;
}

void MoveUndo::Follow(const TUVMapMatrixControl& board) {
    const TUVObject* first = FirstPiece(board);
    // The address alone is not enough, as a new level's piece may be given a freed one's address;
    // the handle must hold too. An empty board has no mark, so the list is dropped on each call.
    if (_levelMarkAddress && _levelMark && _levelMarkAddress == first) return;
    _moves.clear();
    _levelMark = engine::Handle<TUVObject>(const_cast<TUVObject*>(first));
    _levelMarkAddress = first;
}

void MoveUndo::Move(TUVWorm& worm, const TUVMapMatrixControl& board, EnumInput input) {
    Follow(board);
    const bool wasMoving = worm.isMove;
    worm.Move(input);
    // Only a press that closes the move lock is recorded; one that starts no move, or comes during
    // another, would add a false step to the replay.
    if (!wasMoving && worm.isMove) _moves.push_back(input);
}

bool MoveUndo::CanUndo(const TUVGameController& controller) const {
    const TUVMapMatrixControl* board = controller.MapMatrixControl.Get();
    const TUVWorm* worm = board ? board->Player.Get() : nullptr;
    if (!worm || _moves.empty()) return false;
    if (!_levelMark || _levelMarkAddress != FirstPiece(*board)) return false;  // another level is on the board
    if (worm->WormStatus == EnumWormStatus::Win || worm->WormStatus == EnumWormStatus::Dead || !worm->Enabled())
        return false;
    if (!BoardAtRest(worm, board)) return false;
    return !(IsRefused && IsRefused());
}

bool MoveUndo::IsBoardObject(const engine::GameObject& object, const TUVGameController& controller) {
    const TUVMapMatrixControl* board = controller.MapMatrixControl.Get();
    const TUVWorm* worm = board ? board->Player.Get() : nullptr;
    const engine::GameObject* roots[] = {
        &controller.Object(),
        board ? &board->Object() : nullptr,
        worm ? &worm->Object() : nullptr,
        TUVSpawner::Instance ? &TUVSpawner::Instance->Object() : nullptr,
        TUVCamera::Instance ? &TUVCamera::Instance->Object() : nullptr,
    };
    // Climbing through the parents makes a child of any root count as well. Missing roots are null
    // and match nothing.
    for (const engine::GameObject* o = &object; o; o = o->Parent())
        for (const engine::GameObject* root : roots)
            if (o == root) return true;
    return false;
}

bool MoveUndo::Undo(TUVGameController& controller) {
    if (!CanUndo(controller)) return false;
    // Copied before the reload, because Clear empties _moves; CanUndo has made sure there is a
    // last move to drop.
    std::vector<EnumInput> replay = _moves;
    replay.pop_back();

    if (Reload)
        Reload();
    else
        controller.LoadGame(controller.CurrentLevel);
    TUVMapMatrixControl* board = controller.MapMatrixControl.Get();
    Clear();
    if (!board) return false;
    Follow(*board);
    engine::Handle<TUVMapMatrixControl> boardHandle(board);

    // Each move is pressed once the board is at rest, as the buttons would;
    // the new pieces first get one frame to start.
    std::size_t next = 0;
    int frames = 0;
    auto done = [&] {
        TUVMapMatrixControl* b = boardHandle.Get();
        TUVWorm* worm = b ? b->Player.Get() : nullptr;
        if (!worm) return true;
        // The first call answers false whatever the board's state, which gives the new pieces
        // their frame.
        if (frames++ == 0 || !BoardAtRest(worm, b)) return false;
        if (next == replay.size()) return true;
        // Going through Move records the step again, so a further undo finds the shortened list.
        Move(*worm, *b, replay[next++]);
        return false;
    };
    engine::Scene& scene = controller.GetScene();
    // One share of time per move and one for the first settling: two moves to replay allow three
    // times RestSecondsPerMove.
    const double limit = RestSecondsPerMove * double(replay.size() + 1);
    const bool rested = scene.StepPart(
        [&](const engine::GameObject& object) { return IsBoardObject(object, controller); },
        engine::FixedStepDriver::DefaultStep, done, limit);
    if (!rested)
        engine::Log::Error("MoveUndo: the board did not come to rest within " + std::to_string(int(limit)) +
                           " s of replaying " + std::to_string(replay.size()) + " move(s); undo stopped at move " +
                           std::to_string(next));
    return rested;
}
