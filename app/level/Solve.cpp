// wriggle-level solve (--board FILE | --level N) [--max-states N] [--max-memory MIB] [--json]
//
// A breadth-first search over the positions at rest for a shortest winning move
// string, with the solver's frame-exact model of a move.
#include <cstdio>
#include <optional>
#include <string>

#include "app/cli/ArgumentParser.h"
#include "app/level/LevelPack.h"
#include "app/level/LevelTool.h"
#include "platform/Log.h"

namespace level_tool {
namespace {

// The parsed command line. The limits start from the solver's own defaults, so they are stated in
// one place.
struct SolveArguments {
    std::optional<std::string> board;
    std::optional<std::size_t> level;
    std::size_t maxStates = SolveOptions{}.maxPositions;
    // SolveOptions counts bytes and this field mebibytes: the shift by 20 divides by 1048576, and
    // RunSolve shifts back.
    std::size_t maxMemoryMiB = SolveOptions{}.maxMemory >> 20;
    bool json = false;
};

std::optional<std::string> ParseSolve(const Arguments& arguments, SolveArguments& options) {
    cli::ArgumentParser parser("solve: ");
    parser.Flag({"--json"}, options.json);
    parser.Option("--board", "a value", cli::Store(options.board), {.once = true});
    parser.Option("--level", "a value", cli::LevelNumber(options.level), {.once = true});
    parser.Option("--max-states", "a value", cli::PositiveCount(options.maxStates));
    // Mebibytes; the search counts its arrays in bytes.
    parser.Option("--max-memory", "a value",
                  [&options](const std::string& name, const std::string& value) -> std::optional<std::string> {
                      // Parsed into a local, so a refused value never reaches options.
                      std::size_t mib = 0;
                      // The bound keeps the later shift by 20 from overflowing. With a 64-bit
                      // size_t the largest value let through is 2^43 - 1, which becomes 2^63 -
                      // 2^20 bytes.
                      if (cli::PositiveCount(mib)(name, value) || mib > (std::size_t(-1) >> 21))
                          return name + " '" + value + "' is not a positive number of MiB";
                      options.maxMemoryMiB = mib;
                      return std::nullopt;
                  });
    if (auto problem = parser.Parse(arguments)) return problem;
    // Rejects both none and two of them; RunSolve relies on this when it reads options.level
    // without a test in its else branch.
    if (options.board.has_value() == options.level.has_value())
        return "solve: give exactly one of --board FILE and --level N";
    return std::nullopt;
}

// The board of a stored level, as the game controller builds it from its records.
std::optional<ObjectsMatrixMap> StoredLevel(std::size_t level, std::string& problem) {
    TUVMapMatrixStoreSystem store;
    store.LoadFromResource();
    // Levels count from 0, so a store of 20 levels holds 0 to 19. `problem` is written only on
    // this path, together with the empty answer.
    if (level >= store.MapMatrixInfoList.size()) {
        problem = "level " + std::to_string(level) + " is not in the level store, which holds " +
                  std::to_string(store.MapMatrixInfoList.size()) + " level(s)";
        return std::nullopt;
    }
    ObjectsMatrixMap board;
    // The records list single cells; a cell without a record keeps what a new ObjectsMatrixMap
    // holds there.
    for (const TUVObjectMapInfo& info : store.MapMatrixInfoList[level].ObjectInfoList) board.Set(info.x, info.y, info.Object);
    return board;
}

}  // namespace

// Brings either source to one board and a name for messages, then searches it. No game scene is
// built: the solver works on the board alone.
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
    // Back to bytes; ParseSolve has bounded the value given on the command line.
    solveOptions.maxMemory = options.maxMemoryMiB << 20;
    const SolveResult result = Solve(board, solveOptions);
    // The JSON report is made from the result alone, so it does not carry the file or level name
    // that the text lines begin with.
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
            // Reaching either limit leaves the question open: a solution may still exist, unlike
            // in the Unsolvable case. A larger --max-states or --max-memory lets the search go
            // further.
            case SolveStatus::LimitReached:
                std::printf("%s: no solution found within the limit of %zu positions\n", what.c_str(),
                            options.maxStates);
                break;
            case SolveStatus::MemoryLimitReached:
                std::printf("%s: no solution found within the memory budget of %zu MiB (--max-memory): the search "
                            "stopped after %zu positions, with %zu found\n",
                            what.c_str(), options.maxMemoryMiB, result.explored, result.stored);
                break;
            case SolveStatus::BadBoard:
                std::printf("%s: cannot be solved: %s\n", what.c_str(), result.error.c_str());
                break;
        }
        // A board the solver turned down has no search to report on, so the figures are left out.
        if (result.status != SolveStatus::BadBoard)
            std::printf("explored %zu positions in %.3f s (%.0f per second)\n", result.explored, result.seconds,
                        result.perSecond);
    }
    engine::Log::PrintKept();
    // Only a found solution gives kExitOk. An unsolvable board, a limit reached and a board the
    // solver refused all answer kExitFailed, while input that could not be loaded has already
    // answered kExitBadInput above.
    return result.status == SolveStatus::Solved ? kExitOk : kExitFailed;
}

}  // namespace level_tool
