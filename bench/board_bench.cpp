// The board headless: loading a level, one frame of a loaded level, and a
// whole replay of a 20-move solution (load, play, wait for rest).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/core/GameScene.h"
#include "game/core/TUVGameController.h"
#include "game/pieces/BoardText.h"
#include "platform/Log.h"

namespace {

// 40 pieces; won by the 20 moves below.
const char* kLevel =
    "\n\n\n"
    "....................G\n"
    "...................E.\n"
    ".WW..A...A...A...E.E.\n"
    "EEEEEEEEEEEEEEEEEEEEE\n"
    "...EEEEEEEEEE........\n";
const char* kSolution = "RRRRRRRRRRRRRRURRURR";

ObjectsMatrixMap LevelBoard() {
    BoardText board;
    std::vector<std::string> errors;
    ParseBoardText(kLevel, "bench", board, errors);
    return board.Matrix;
}

std::vector<EnumInput> Solution() {
    std::vector<EnumInput> moves;
    std::vector<std::string> errors;
    ParseMoves(kSolution, moves, errors);
    return moves;
}

// The game scene with the bench level as stored level 0.
struct Session {
    Session() {
        engine::Log::SetKeep(false);
        MapData data;
        data.MapMatrix = EnumObjectGrid::FromBoard(LevelBoard());
        game.Controller()->MapMatrixStoreSystem.MapMatrixInfoList = {{TUVMapMatrixLevelSystem::GetObjectInfoList(data)}};
    }
    HeadlessGame game;
};

void BM_LoadGame(benchmark::State& state) {
    Session session;
    TUVGameController& controller = *session.game.Controller();
    for (auto _ : state) {
        controller.LoadGame(0);
        benchmark::DoNotOptimize(controller.CurrentLevel);
    }
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMicrosecond);

void BM_FrameOfALoadedLevel(benchmark::State& state) {
    Session session;
    session.game.LoadLevel(0);
    for (auto _ : state) session.game.Step();
}
BENCHMARK(BM_FrameOfALoadedLevel)->Unit(benchmark::kMicrosecond);

void BM_Replay20Moves(benchmark::State& state) {
    Session session;
    const ObjectsMatrixMap board = LevelBoard();
    const std::vector<EnumInput> moves = Solution();
    for (auto _ : state) {
        session.game.LoadBoard(board);
        const ReplayResult result = session.game.Replay(moves);
        if (result.outcome != PlayOutcome::Won) state.SkipWithError("the bench level was not won");
    }
}
BENCHMARK(BM_Replay20Moves)->Unit(benchmark::kMillisecond);

}  // namespace
