// The board headless: loading a level, one frame of a loaded level, and a
// whole replay of a 20-move solution (load, play, wait for rest), and an undo
// after 1, 10 and 19 of those moves.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/core/GameScene.h"
#include "game/core/MoveUndo.h"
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

// One undo after n moves of the solution: the level loaded again and n - 1
// moves replayed inside one call. This is the frame an undo stalls.
void BM_UndoAfterMoves(benchmark::State& state) {
    Session session;
    const std::vector<EnumInput> solution = Solution();
    const std::size_t n = std::size_t(state.range(0));
    MoveUndo undo;
    TUVGameController& controller = *session.game.Controller();
    for (auto _ : state) {
        state.PauseTiming();
        session.game.LoadLevel(0);
        undo.Clear();
        for (std::size_t i = 0; i < n; ++i) {
            undo.Move(*session.game.Worm(), *session.game.Board(), solution[i]);
            session.game.WaitForRest();
        }
        state.ResumeTiming();
        if (!undo.Undo(controller)) state.SkipWithError("the undo was refused");
    }
}
BENCHMARK(BM_UndoAfterMoves)->Arg(1)->Arg(10)->Arg(19)->Unit(benchmark::kMillisecond);

}  // namespace
