// wriggle-level replay (--board FILE | --level N) --moves MOVES [--json]
//
// Loads the board through board control (or the stored level through the
// game controller), steps the game at 60 frames per second and plays the moves
// as the gameplay screen's buttons do, each once the board is at rest.
#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/level/LevelTool.h"
#include "game/core/GameScene.h"
#include "game/core/TUVGameController.h"
#include "game/pieces/BoardText.h"
#include "platform/Log.h"

namespace level_tool {
namespace {

struct ReplayOptions {
    std::optional<std::string> board;
    std::optional<int> level;
    std::optional<std::string> moves;
    bool json = false;
};

// Fills `options`; on a problem answers the one line to show.
std::optional<std::string> ParseOptions(const Arguments& arguments, ReplayOptions& options) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        auto value = [&]() -> const std::string* { return i + 1 < arguments.size() ? &arguments[++i] : nullptr; };
        if (a == "--json") {
            options.json = true;
        } else if (a == "--board") {
            const std::string* v = value();
            if (!v) return "replay: --board needs a file";
            if (options.board) return "replay: --board is given twice";
            options.board = *v;
        } else if (a == "--level") {
            const std::string* v = value();
            if (!v) return "replay: --level needs a level number";
            if (options.level) return "replay: --level is given twice";
            int n = 0;
            const auto [end, error] = std::from_chars(v->data(), v->data() + v->size(), n);
            if (error != std::errc() || end != v->data() + v->size() || n < 0)
                return "replay: --level '" + *v + "' is not a level number (0, 1, 2, ...)";
            options.level = n;
        } else if (a == "--moves") {
            const std::string* v = value();
            if (!v) return "replay: --moves needs a string of U, D, L, R";
            if (options.moves) return "replay: --moves is given twice";
            options.moves = *v;
        } else {
            return "replay: unknown argument '" + a + "'";
        }
    }
    if (options.board.has_value() == options.level.has_value())
        return "replay: give exactly one of --board FILE and --level N";
    if (!options.moves) return "replay: --moves MOVES is missing";
    return std::nullopt;
}

// The first error the game logged, for the one line a failed start gets.
std::string FirstLoggedError() {
    for (const engine::LogEntry& entry : engine::Log::Entries())
        if (entry.level == engine::LogLevel::Error) return entry.text;
    return "no reason was logged";
}

char MoveLetter(EnumInput input) {
    const std::string letter = FormatMoves({input});
    return letter.empty() ? '?' : letter[0];
}

std::vector<std::string> BoardLines(const ObjectsMatrixMap& board) {
    std::vector<std::string> lines;
    const std::string text = FormatBoardText(board);
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

void PrintJson(const ReplayResult& result) {
    nlohmann::ordered_json out;
    out["outcome"] = PlayOutcomeName(result.outcome);
    out["ended_at_move"] = result.endedAtMove ? nlohmann::ordered_json(*result.endedAtMove) : nullptr;
    out["moves"] = nlohmann::ordered_json::array();
    for (const ReplayMove& move : result.moves)
        out["moves"].push_back({{"input", std::string(1, MoveLetter(move.input))}, {"status", WormStatusName(move.status)}});
    out["worm"] = nlohmann::ordered_json::array();
    for (const Coordinates& cell : result.worm) out["worm"].push_back({cell.x, cell.y});
    out["board"] = BoardLines(result.board);
    std::printf("%s\n", out.dump().c_str());
}

void PrintText(const std::string& what, const ReplayResult& result) {
    std::printf("%s: %s", what.c_str(), PlayOutcomeName(result.outcome));
    if (result.endedAtMove && *result.endedAtMove >= 0)
        std::printf(" at move %d (%c)", *result.endedAtMove, MoveLetter(result.moves[std::size_t(*result.endedAtMove)].input));
    else if (result.endedAtMove)
        std::printf(" before the first move");
    std::printf(", %zu move(s) played\n", result.moves.size());
    for (std::size_t i = 0; i < result.moves.size(); ++i)
        std::printf("  %2zu %c %s\n", i, MoveLetter(result.moves[i].input), WormStatusName(result.moves[i].status));
    std::printf("worm:");
    for (const Coordinates& cell : result.worm) std::printf(" (%d, %d)", cell.x, cell.y);
    std::printf("\n%s", FormatBoardText(result.board).c_str());
}

}  // namespace

int RunReplay(const Arguments& arguments) {
    ReplayOptions options;
    if (auto problem = ParseOptions(arguments, options)) return BadInput(*problem);

    std::vector<EnumInput> moves;
    std::vector<std::string> errors;
    if (!ParseMoves(*options.moves, moves, errors)) return BadInput(errors.front());

    BoardText board;
    if (options.board && !LoadBoardFile(*options.board, board, errors)) return BadInput(errors.front());

    HeadlessGame game;
    if (!game.Ok()) {
        FlushGameLog();
        return BadInput("the game scene could not be built");
    }
    engine::Log::Clear();  // the scene's own set-up lines
    std::string what;
    bool started = false;
    if (options.board) {
        what = *options.board;
        started = game.LoadBoard(board.Matrix);
    } else {
        what = "level " + std::to_string(*options.level);
        const std::size_t count = game.Controller()->MapMatrixStoreSystem.MapMatrixInfoList.size();
        if (std::size_t(*options.level) >= count)
            return BadInput("replay: " + what + " is not in the level store, which holds " + std::to_string(count) +
                            " level(s)");
        started = game.LoadLevel(*options.level);
    }
    if (!started) return BadInput("replay: " + what + " could not be started: " + FirstLoggedError());

    const ReplayResult result = game.Replay(moves);
    if (options.json)
        PrintJson(result);
    else
        PrintText(what, result);
    FlushGameLog();
    return kExitOk;
}

}  // namespace level_tool
