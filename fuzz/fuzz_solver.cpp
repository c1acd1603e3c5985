// The solver on a fuzzed board, with a small limit of positions; a solution it
// finds must win when played.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "game/core/Solver.h"
#include "game/pieces/BoardText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    BoardText board;
    std::vector<std::string> errors;
    ParseBoardText(fuzz::Text(data, size), "fuzz.txt", board, errors);
    SolveOptions options;
    options.maxPositions = 2000;
    const SolveResult result = Solve(board.Matrix, options);
    if (result.status != SolveStatus::Solved) return 0;
    const auto level = SolverLevel::FromBoard(board.Matrix);
    if (!level) fuzz::Fail("a solved board is no board for the solver");
    const SolverPlay play = level->Play(result.moves);
    fuzz::Check(play.outcome == SolverMoveOutcome::Won && play.movesUsed == result.moves.size(),
                "the solution found does not win");
    return 0;
}
