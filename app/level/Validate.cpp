// wriggle-level validate FILE...
//
// Checks each board file: the worm (at least two cells that sort into a chain),
// at most one gate, every piece off the board's rim, and nothing hanging in the
// air at load. Problems are "FILE:LINE:COLUMN: message", one per line.
#include <cstdio>
#include <string>

#include "app/level/LevelTool.h"
#include "game/pieces/BoardText.h"
#include "game/pieces/BoardValidate.h"

namespace level_tool {

int RunValidate(const Arguments& arguments) {
    if (arguments.empty()) return BadInput("validate: no board file given");
    for (const std::string& a : arguments)
        if (a.starts_with("--")) return BadInput("validate: unknown argument '" + a + "'");

    // Every file is read first: one that cannot be read or parsed is bad
    // input, and then no board is checked.
    std::vector<BoardText> boards(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::vector<std::string> errors;
        if (!LoadBoardFile(arguments[i], boards[i], errors)) return BadInput(errors.front());
    }
    bool failed = false;
    for (std::size_t i = 0; i < boards.size(); ++i) {
        std::vector<std::string> problems;
        if (ValidateBoard(boards[i], problems)) {
            std::printf("%s: ok\n", arguments[i].c_str());
            continue;
        }
        failed = true;
        for (const std::string& problem : problems) std::printf("%s\n", problem.c_str());
    }
    FlushGameLog();
    return failed ? kExitFailed : kExitOk;
}

}  // namespace level_tool
