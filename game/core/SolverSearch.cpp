/*
 * Entry points of the search: the overloads end in SearchWith over a SolverStore and differ in who
 * supplies the runner, and a raw board must first parse into a level, or the result is BadBoard
 * with the parser's error text.
 */
#include "game/core/SolverSearch.h"

#include "game/core/SolverStore.h"

SolveResult Solve(const SolverLevel& level, const SolveOptions& options) {
    SolverRunner runner(level);
    return SearchWith<SolverStore>(level, options, runner);
}

SolveResult Solve(const SolverLevel& level, const SolveOptions& options, SolverRunner& runner) {
    return SearchWith<SolverStore>(level, options, runner);
}

SolveResult Solve(const ObjectsMatrixMap& board, const SolveOptions& options) {
    std::string error;
    const std::optional<SolverLevel> level = SolverLevel::FromBoard(board, &error);
    if (!level) {
        SolveResult result;
        result.status = SolveStatus::BadBoard;
        result.error = error;
        return result;
    }
    return Solve(*level, options);
}
