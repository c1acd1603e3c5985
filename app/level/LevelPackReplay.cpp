#include "app/level/LevelPack.h"

#include "game/pieces/TUVWorm.h"
#include "platform/FrameDriver.h"

namespace level_pack {
ReplayResult ReplayEager(HeadlessGame& game, const std::vector<EnumInput>& moves, double restSeconds) {
    ReplayResult result;
    auto finish = [&](PlayOutcome outcome) {
        result.outcome = outcome;
        result.worm = game.WormCells();
        result.board = game.Matrix();
        return result;
    };
    if (!game.WaitForRest(restSeconds)) {
        result.endedAtMove = -1;
        return finish(PlayOutcome::Unsettled);
    }
    // The next move waits until the worm has stopped (TUVWorm::IsStopped), as
    // the gameplay screen's hint mode does.
    auto wormStopped = [&] {
        const TUVWorm* worm = game.Worm();
        return !worm || worm->IsStopped() || game.Outcome() != PlayOutcome::Playing;
    };
    for (std::size_t i = 0; i < moves.size(); ++i) {
        result.moves.push_back({moves[i], game.Press(moves[i])});
        // The next button can be pressed in a later frame, once the worm has stopped.
        game.Step();
        const bool open = game.Driver().StepUntil(wormStopped, restSeconds);
        if (game.Outcome() != PlayOutcome::Playing) {
            result.endedAtMove = int(i);
            return finish(game.Outcome());
        }
        if (!open) {
            result.endedAtMove = int(i);
            return finish(PlayOutcome::Unsettled);
        }
    }
    const bool rested = game.WaitForRest(restSeconds);
    if (game.Outcome() != PlayOutcome::Playing) {
        result.endedAtMove = int(moves.size()) - 1;
        return finish(game.Outcome());
    }
    if (!rested) {
        result.endedAtMove = int(moves.size()) - 1;
        return finish(PlayOutcome::Unsettled);
    }
    return finish(PlayOutcome::Playing);
}

}  // namespace level_pack
