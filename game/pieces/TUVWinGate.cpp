#include "game/pieces/TUVWinGate.h"

#include <cstddef>
#include <utility>

#include "game/pieces/TUVPieceOfWorm.h"
#include "game/pieces/TUVWorm.h"
#include "platform/Handle.h"
#include "platform/Scene.h"

void TUVWinGate::LateUpdate() { Object().RotateZ(Speed * GetTime().DeltaTime()); }

void TUVWinGate::WormMoveToGate(engine::Handle<TUVWorm> worm) { StartRoutine(EnumWormMoveToGate(std::move(worm))); }

engine::Routine TUVWinGate::EnumWormMoveToGate(engine::Handle<TUVWorm> worm) {
    // The walk-in follows the worm's path from the head, so it needs the head on
    // the gate. A worm that fell with a body segment onto the gate, or one
    // emptied by a reset, is left alone.
    auto headOnGate = [&]() {
        if (!worm || worm->PieceOfWormList.empty()) return false;
        const TUVPieceOfWorm* head = worm->PieceOfWormList.front().Get();
        return head && head->Coordinates == Coordinates;
    };
    if (!headOnGate()) co_return;

    auto& pieces = worm->PieceOfWormList;
    auto& history = worm->CoordinateList;
    history.insert(history.begin(), pieces.front()->Coordinates);
    // The head (segment 0) is on the gate, so the walk starts behind it: segment
    // i takes history entry i, facing entry i - 1, the cell ahead on the path.
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        TUVPieceOfWorm* piece = pieces[i].Get();
        if (!piece || piece->Coordinates == Coordinates) continue;
        piece->MoveToCoordinates(history[i], history[i - 1]);
    }
    for (const auto& element : pieces) {
        TUVPieceOfWorm* piece = element.Get();
        if (piece && piece->Coordinates == Coordinates) StartRoutine(EnumSetActive(piece));
    }

    co_await engine::WaitSeconds{0.25f};

    if (!worm || worm->PieceOfWormList.empty()) co_return;
    const TUVPieceOfWorm* tail = worm->PieceOfWormList.back().Get();
    if (tail && tail->Coordinates == Coordinates) co_return;
    WormMoveToGate(worm);
}

engine::Routine TUVWinGate::EnumSetActive(engine::Handle<TUVPieceOfWorm> piece) {
    co_await engine::WaitSeconds{0.25f};
    if (piece) piece->Object().SetActive(false);
}
