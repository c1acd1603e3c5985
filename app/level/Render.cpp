// wriggle-level render (--board FILE | --level N) --out FILE.png [--size WxH]
//
// Draws a level as it first stands, offscreen: the board is loaded as the game
// loads it and the picture is taken once the camera has framed it (nothing
// else moves on a fresh board but the gate's spin).
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

#include "app/level/LevelTool.h"
#include "app/play/Session.h"
#include "game/core/GameScene.h"
#include "game/core/TUVGameController.h"
#include "game/pieces/BoardText.h"
#include "platform/FrameDriver.h"

namespace level_tool {
namespace {

struct RenderOptions {
    std::optional<std::string> board;
    std::optional<int> level;
    std::optional<std::string> out;
    int width = 1080;
    int height = 1920;
};

bool ReadInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && at == end;
}

std::optional<std::string> ParseOptions(const Arguments& arguments, RenderOptions& options) {
    bool sawSize = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        auto value = [&]() -> const std::string* { return i + 1 < arguments.size() ? &arguments[++i] : nullptr; };
        if (a == "--board") {
            const std::string* v = value();
            if (!v) return "render: --board needs a file";
            if (options.board) return "render: --board is given twice";
            options.board = *v;
        } else if (a == "--level") {
            const std::string* v = value();
            if (!v) return "render: --level needs a level number";
            if (options.level) return "render: --level is given twice";
            int n = 0;
            if (!ReadInt(*v, n) || n < 0) return "render: --level '" + *v + "' is not a level number (0, 1, 2, ...)";
            options.level = n;
        } else if (a == "--out") {
            const std::string* v = value();
            if (!v || v->empty()) return "render: --out needs a file";
            if (options.out) return "render: --out is given twice";
            options.out = *v;
        } else if (a == "--size") {
            const std::string* v = value();
            if (!v) return "render: --size needs a size WxH";
            if (sawSize) return "render: --size is given twice";
            sawSize = true;
            const std::size_t x = v->find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ReadInt(v->substr(0, x), w) || !ReadInt(v->substr(x + 1), h) || w <= 0 ||
                h <= 0 || w > 16384 || h > 16384)
                return "render: --size '" + *v + "' is not a size WxH (as 540x960)";
            options.width = w;
            options.height = h;
        } else {
            return "render: unknown argument '" + a + "'";
        }
    }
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
    if (!game.Ok() || !wriggle_app::AttachAppParts(game.Scene())) {
        FlushGameLog();
        return BadInput("the game scene could not be built");
    }
    std::string what;
    const std::string problem = StartBoardOrLevel(game, options.board, board.Matrix, options.level.value_or(0), what);
    if (!problem.empty()) {
        FlushGameLog();
        return BadInput("render: " + problem);
    }
    // The camera's fit ends with the frame drawn at kCameraFitSeconds.
    while (game.Now() + game.Driver().StepLength() < wriggle_app::kCameraFitSeconds - 1e-9) game.Step();
    const bool written = wriggle_app::SaveNextFrame(game, *options.out, options.width, options.height);
    FlushGameLog();
    if (!written) return kExitFailed;
    std::printf("%s: drawn to %s (%d x %d)\n", what.c_str(), options.out->c_str(), options.width, options.height);
    return kExitOk;
}

}  // namespace level_tool
