// wriggle-level: replays moves on a board, checks and solves boards, and builds
// the level store and the hint table, headless, with the game's own scene and
// code.
//
//   wriggle-level [--content-dir DIR] [--verbose] COMMAND ARGUMENTS...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/level/LevelTool.h"
#include "game/core/GameScene.h"
#include "game/core/TUVGameController.h"
#include "platform/Application.h"
#include "platform/Log.h"

namespace level_tool {

// The table is a local static, built on the first call and kept until the program ends. The
// reference handed out therefore stays valid, and a later call gets the same rows.
const std::vector<Subcommand>& Subcommands() {
    // Each row gives the command word, its argument line, a description and the address of the
    // function that carries it out, in that order. Neighbouring string literals join with nothing
    // between them, so a description split over two lines needs its own space at the break, as
    // after "presses" in the replay row. The render row takes its two texts from named constants
    // instead.
    static const std::vector<Subcommand> table = {
        {"replay", "replay (--board FILE | --level N) (--moves MOVES | --hint) [--eager] [--json]",
         "plays MOVES (letters U, D, L, R), or level N's stored hint, and reports the outcome; --eager presses "
         "each move the moment the worm has stopped, not waiting for rocks",
         &RunReplay},
        {"validate", "validate [--max-states N] [--edge-steps] FILE...",
         "checks that each board file can be played: its pieces, every position the worm can reach, the camera",
         &RunValidate},
        {"solve", "solve (--board FILE | --level N) [--max-states N] [--max-memory MIB] [--json]",
         "finds a shortest winning move string, or tells that none exists within the limit", &RunSolve},
        {"compile", "compile [--levels DIR] [--out DIR] [--max-states N] [--check] [--force]",
         "builds the level store and the hint table from the level files; --check only compares, --force "
         "compiles levels that do not validate too",
         &RunCompile},
        {"sheet", "sheet [--levels DIR] [--max-states N] [--threads N] [--readme FILE] [--svg FILE]",
         "prints the contact sheet of the level files with their measures as a Markdown table (--readme: into "
         "FILE; --svg: the curve of positions explored into FILE)",
         &RunSheet},
        {"design", "design --out DIR [--levels DIR] [--from N] [--to N] [--seconds S] [--threads N]",
         "rebuilds levels N to M by hill-climbing on their boards towards the pack's rules and deeper searches; "
         "each board that meets the rules is written to DIR",
         &RunDesign},
        {"render", kRenderUsage, kRenderSummary, &RunRenderHelper},
    };
    // This is a reference to the static and not a copy, so calling again costs nothing.
    return table;
}

}  // namespace level_tool

// The arguments go on untouched, with the program's name still at argv[0], and what Run answers
// becomes the exit status.
int main(int argc, char** argv) { return level_tool::Run(argc, argv, level_tool::Subcommands()); }
