// wriggle-level replay (--board FILE | --level N) (--moves MOVES | --hint) [--eager] [--json]
//
// Loads the board through board control (or the stored level through the
// game controller), steps the game at 60 frames per second and plays the moves
// as the gameplay screen's buttons do, each once the board is at rest. --hint
// plays the stored level's hint; --eager presses each move as soon as the
// worm has stopped (lock open, no check of its own pending), not waiting for
// rocks to settle.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/cli/ArgumentParser.h"
#include "app/level/LevelPack.h"
#include "app/level/LevelTool.h"
#include "game/core/GameScene.h"
#include "game/core/TUVGameController.h"
#include "game/pieces/BoardText.h"
#include "platform/Log.h"

namespace level_tool {
namespace {

// The parsed command line. board and level exclude each other, and so do moves and hint;
// ParseOptions enforces both rules, so RunReplay can read each optional after testing its partner.
struct ReplayOptions {
    std::optional<std::string> board;
    std::optional<int> level;
    std::optional<std::string> moves;
    bool hint = false;
    bool eager = false;
    bool json = false;
};

// Fills `options`; on a problem answers the one line to show.
std::optional<std::string> ParseOptions(const Arguments& arguments, ReplayOptions& options) {
    cli::ArgumentParser parser("replay: ");
    parser.Flag({"--json"}, options.json);
    parser.Flag({"--hint"}, options.hint);
    parser.Flag({"--eager"}, options.eager);
    parser.Option("--board", "a file", cli::Store(options.board), {.once = true});
    parser.Option("--level", "a level number", cli::LevelNumber(options.level), {.once = true});
    parser.Option("--moves", "a string of U, D, L, R", cli::Store(options.moves), {.once = true});
    if (auto problem = parser.Parse(arguments)) return problem;
    // Equal has_value() answers catch both mistakes at once: neither option given, or both.
    if (options.board.has_value() == options.level.has_value())
        return "replay: give exactly one of --board FILE and --level N";
    if (options.hint && options.moves) return "replay: give either --moves MOVES or --hint, not both";
    // Only a stored level has an entry in the hint table. This check is what lets RunReplay
    // dereference options.level whenever hint is set.
    if (options.hint && !options.level) return "replay: --hint replays a stored level's hint and needs --level N";
    if (!options.moves && !options.hint) return "replay: --moves MOVES is missing";
    return std::nullopt;
}

// Formats a list of one move and takes its first character, so the letters match those FormatMoves
// writes. An input that formats to nothing shows as '?'.
char MoveLetter(EnumInput input) {
    const std::string letter = FormatMoves({input});
    return letter.empty() ? '?' : letter[0];
}

// Cuts the board text at each newline and leaves the newline out: "ab\ncd\n" gives "ab" and "cd".
// Text after the last newline would be dropped, so every row has to end with one.
std::vector<std::string> BoardLines(const ObjectsMatrixMap& board) {
    std::vector<std::string> lines;
    const std::string text = FormatBoardText(board);
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Writes the result as one line of JSON. ordered_json keeps the keys in the order they are set
// here.
void PrintJson(const ReplayResult& result) {
    nlohmann::ordered_json out;
    out["outcome"] = PlayOutcomeName(result.outcome);
    // null means the result names no move. A negative number goes out as it is, where PrintText
    // says "before the first move".
    out["ended_at_move"] = result.endedAtMove ? nlohmann::ordered_json(*result.endedAtMove) : nullptr;
    out["moves"] = nlohmann::ordered_json::array();
    // The letter is wrapped in a string because the JSON library would store a bare char as a
    // number.
    for (const ReplayMove& move : result.moves)
        out["moves"].push_back({{"input", std::string(1, MoveLetter(move.input))}, {"status", WormStatusName(move.status)}});
    out["worm"] = nlohmann::ordered_json::array();
    for (const Coordinates& cell : result.worm) out["worm"].push_back({cell.x, cell.y});
    out["board"] = BoardLines(result.board);
    std::printf("%s\n", out.dump().c_str());
}

// The same result for a reader: a headline, one line per move numbered from 0, the worm's cells
// and the board.
void PrintText(const std::string& what, const ReplayResult& result) {
    std::printf("%s: %s", what.c_str(), PlayOutcomeName(result.outcome));
    // A value of 0 or more is used as an index into result.moves, so it must be below the number
    // of moves; a negative one has no letter to show.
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

// Settles the moves and the board file before it builds the game, so bad input is answered without
// a scene. The exit status is kExitOk once the replay has run, whatever its outcome; a caller has
// to read the outcome from the output.
int RunReplay(const Arguments& arguments) {
    ReplayOptions options;
    if (auto problem = ParseOptions(arguments, options)) return BadInput(*problem);

    std::vector<EnumInput> moves;
    std::vector<std::string> errors;
    if (options.moves && !ParseMoves(*options.moves, moves, errors)) return BadInput(errors.front());
    if (options.hint) {
        TUVHintInfoSystem hints;
        hints.LoadFromResource();
        const std::size_t level = std::size_t(*options.level);
        // The size test comes first because it guards the index in the second test. An entry with
        // an empty input list counts as no hint.
        if (level >= hints.HintInfos.size() || hints.HintInfos[level].InputList.empty()) {
            engine::Log::PrintKept();
            return BadInput("replay: level " + std::to_string(level) + " has no hint in the hint table");
        }
        moves = hints.HintInfos[level].InputList;
    }

    BoardText board;
    if (options.board && !level_pack::LoadLevelFile(*options.board, board, errors)) return BadInput(errors.front());

    HeadlessGame game;
    if (!game.Ok()) {
        engine::Log::PrintKept();
        return BadInput("the game scene could not be built");
    }
    std::string what;
    // With --board the 0 is only a filler, as the board file decides; with --level the board
    // passed here is still the default one.
    const std::string problem = StartBoardOrLevel(game, options.board, board.Matrix, options.level.value_or(0), what);
    if (!problem.empty()) return BadInput("replay: " + problem);

    // Both ways take the same moves and answer the same type, so the printing below does not
    // depend on --eager.
    const ReplayResult result = options.eager ? level_pack::ReplayEager(game, moves) : game.Replay(moves);
    if (options.json)
        PrintJson(result);
    else
        PrintText(what, result);
    engine::Log::PrintKept();
    return kExitOk;
}

}  // namespace level_tool
