// wriggle-level validate [--max-states N] [--edge-steps] FILE...
//
// Checks each board file: the worm (at least two cells that sort into a chain),
// at most one gate, every piece off the board's rim, nothing hanging in the
// air at load; then every position the worm can reach (no rule may read off
// the board there; at most N positions are searched) and the camera's framing
// on a portrait screen. --edge-steps also checks every cell a move steps the
// head into, on moves that go on to lose too. Problems are "FILE:LINE:COLUMN: message", one per line.
// A board that is sound but cannot be won (no gate) gets a warning line and still passes.
#include <cstdio>
#include <optional>
#include <string>

#include "app/cli/ArgumentParser.h"
#include "app/level/LevelPack.h"
#include "app/level/LevelTool.h"
#include "game/pieces/BoardText.h"
#include "game/pieces/BoardValidate.h"
#include "platform/Log.h"

namespace level_tool {

int RunValidate(const Arguments& arguments) {
    level_pack::ValidateOptions options;
    Arguments files;
    cli::ArgumentParser parser("validate: ");
    parser.Flag({"--edge-steps"}, options.edgeSteps);
    parser.Option("--max-states", "a positive number",
                  [&options](const std::string& name, const std::string& value) -> std::optional<std::string> {
                      std::size_t n = 0;
                      if (!cli::ReadCount(value, n) || n == 0) return name + " needs a positive number";
                      options.maxReachPositions = n;
                      return std::nullopt;
                  });
    parser.Positionals(files);
    if (auto problem = parser.Parse(arguments)) return BadInput(*problem);
    if (files.empty()) return BadInput("validate: no board file given");

    // Every file is read first: one that cannot be read or parsed is bad
    // input, and then no board is checked.
    std::vector<BoardText> boards(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::vector<std::string> errors;
        if (!level_pack::LoadLevelFile(files[i], boards[i], errors)) return BadInput(errors.front());
    }
    bool failed = false;
    for (std::size_t i = 0; i < boards.size(); ++i) {
        for (const std::string& warning : BoardWarnings(boards[i])) std::printf("%s\n", warning.c_str());
        std::vector<std::string> problems;
        level_pack::ReachReport reach;
        if (level_pack::ValidateLevel(boards[i], options, problems, &reach)) {
            std::printf("%s: ok (%zu positions at rest reachable)\n", files[i].c_str(), reach.positions);
            continue;
        }
        failed = true;
        for (const std::string& problem : problems) std::printf("%s\n", problem.c_str());
    }
    engine::Log::PrintKept();
    return failed ? kExitFailed : kExitOk;
}

}  // namespace level_tool
