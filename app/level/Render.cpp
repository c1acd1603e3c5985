// wriggle-level render (--board FILE | --level N) --out FILE.png [--size WxH]
//
// Draws a level as it first stands, offscreen: the board is loaded as the game
// loads it and the picture is taken once the camera has framed it (nothing
// else moves on a fresh board but the gate's spin).
#include <cstdio>
#include <optional>
#include <string>

#include "app/cli/ArgumentParser.h"
#include "app/level/LevelTool.h"
#include "app/play/Session.h"
#include "game/core/GameScene.h"
#include "game/core/TUVGameController.h"
#include "game/pieces/BoardText.h"
#include "platform/FrameDriver.h"
#include "platform/Log.h"

namespace level_tool {
namespace {

struct RenderOptions {
    std::optional<std::string> board;
    std::optional<int> level;
    std::optional<std::string> out;
    int width = 1080;
    int height = 1920;
};

std::optional<std::string> ParseOptions(const Arguments& arguments, RenderOptions& options) {
    cli::ArgumentParser parser("render: ");
    parser.Option("--board", "a file", cli::Store(options.board), {.once = true});
    parser.Option("--level", "a level number", cli::LevelNumber(options.level), {.once = true});
    parser.Option("--out", "a file", cli::Store(options.out), {.once = true, .nonEmpty = true});
    parser.Option("--size", "a size WxH", cli::Size(options.width, options.height), {.once = true});
    if (auto problem = parser.Parse(arguments)) return problem;
    if (options.board.has_value() == options.level.has_value())
        return "render: give exactly one of --board FILE and --level N";
    if (!options.out) return "render: --out FILE.png is missing";
    return std::nullopt;
}

}  // namespace

int RunRender(const Arguments& arguments) {
    RenderOptions options;
    if (auto problem = ParseOptions(arguments, options)) return BadInput(*problem);

    BoardText board;
    std::vector<std::string> errors;
    if (options.board && !LoadBoardFile(*options.board, board, errors)) return BadInput(errors.front());

    HeadlessGame game;
    if (!game.Ok()) {
        engine::Log::PrintKept();
        return BadInput("the game scene could not be built");
    }
    std::string what;
    const std::string problem = StartBoardOrLevel(game, options.board, board.Matrix, options.level.value_or(0), what);
    if (!problem.empty()) {
        engine::Log::PrintKept();
        return BadInput("render: " + problem);
    }
    // The camera's fit ends with the frame drawn at kCameraFitSeconds.
    while (game.Now() + game.Driver().StepLength() < wriggle_app::kCameraFitSeconds - 1e-9) game.Step();
    const bool written = wriggle_app::SaveNextFrame(game, *options.out, options.width, options.height);
    engine::Log::PrintKept();
    if (!written) return kExitFailed;
    std::printf("%s: drawn to %s (%d x %d)\n", what.c_str(), options.out->c_str(), options.width, options.height);
    return kExitOk;
}

}  // namespace level_tool
