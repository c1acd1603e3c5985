// wriggle-level solve (--board FILE | --level N) [--max-states N] [--json]
//
// A breadth-first search over the positions at rest for a shortest winning move
// string, with the solver's frame-exact model of a move.
#include <cstdio>
#include <optional>
#include <string>

#include "app/level/LevelPack.h"
#include "app/level/LevelTool.h"

namespace level_tool {
namespace {

struct SolveArguments {
    std::optional<std::string> board;
    std::optional<std::size_t> level;
    std::size_t maxStates = SolveOptions{}.maxPositions;
    bool json = false;
};

std::optional<std::string> ParseSolve(const Arguments& arguments, SolveArguments& options) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        const std::string* value = i + 1 < arguments.size() ? &arguments[i + 1] : nullptr;
        if (a == "--json") {
            options.json = true;
            continue;
        }
        if (a != "--board" && a != "--level" && a != "--max-states") return "solve: unknown argument '" + a + "'";
        if (!value) return "solve: " + a + " needs a value";
        ++i;
        if (a == "--board") {
            if (options.board) return "solve: --board is given twice";
            options.board = *value;
        } else if (a == "--level") {
            std::size_t n = 0;
            if (options.level) return "solve: --level is given twice";
            if (!ParseCount(*value, n)) return "solve: --level '" + *value + "' is not a level number (0, 1, 2, ...)";
            options.level = n;
        } else {
            if (!ParseCount(*value, options.maxStates) || options.maxStates == 0)
                return "solve: --max-states '" + *value + "' is not a positive number";
        }
    }
    if (options.board.has_value() == options.level.has_value())
        return "solve: give exactly one of --board FILE and --level N";
    return std::nullopt;
}

// The board of a stored level, as the game controller builds it from its records.
std::optional<ObjectsMatrixMap> StoredLevel(std::size_t level, std::string& problem) {
    TUVMapMatrixStoreSystem store;
    store.LoadFromResource();
    if (level >= store.MapMatrixInfoList.size()) {
        problem = "level " + std::to_string(level) + " is not in the level store, which holds " +
                  std::to_string(store.MapMatrixInfoList.size()) + " level(s)";
        return std::nullopt;
    }
    ObjectsMatrixMap board;
    for (const TUVObjectMapInfo& info : store.MapMatrixInfoList[level].ObjectInfoList) board.Set(info.x, info.y, info.Object);
    return board;
}

}  // namespace

int RunSolve(const Arguments& arguments) {
    SolveArguments options;
    if (auto problem = ParseSolve(arguments, options)) return BadInput(*problem);

    ObjectsMatrixMap board;
    std::string what;
    if (options.board) {
        BoardText text;
        std::vector<std::string> errors;
        if (!level_pack::LoadLevelFile(*options.board, text, errors)) return BadInput(errors.front());
        board = text.Matrix;
        what = *options.board;
    } else {
        std::string problem;
        const auto stored = StoredLevel(*options.level, problem);
        if (!stored) return BadInput("solve: " + problem);
        board = *stored;
        what = "level " + std::to_string(*options.level);
    }

    SolveOptions solveOptions;
    solveOptions.maxPositions = options.maxStates;
    const SolveResult result = Solve(board, solveOptions);
    if (options.json) {
        std::printf("%s\n", SolveReportJson(result).c_str());
    } else {
        switch (result.status) {
            case SolveStatus::Solved:
                std::printf("%s: solved in %zu moves: %s\n", what.c_str(), result.moves.size(), result.moves.c_str());
                break;
            case SolveStatus::Unsolvable:
                std::printf("%s: no solution: every position the worm can reach was explored\n", what.c_str());
                break;
            case SolveStatus::LimitReached:
                std::printf("%s: no solution found within the limit of %zu positions\n", what.c_str(),
                            options.maxStates);
                break;
            case SolveStatus::BadBoard:
                std::printf("%s: cannot be solved: %s\n", what.c_str(), result.error.c_str());
                break;
        }
        if (result.status != SolveStatus::BadBoard)
            std::printf("explored %zu positions in %.3f s (%.0f per second)\n", result.explored, result.seconds,
                        result.perSecond);
    }
    FlushGameLog();
    return result.status == SolveStatus::Solved ? kExitOk : kExitFailed;
}

}  // namespace level_tool
