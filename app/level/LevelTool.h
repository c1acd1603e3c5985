#pragma once
// wriggle-level: the level tool. Each subcommand lives in a source file of its
// own and joins the table in main.cpp; it gets the arguments that follow its
// name and answers the exit status.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class HeadlessGame;
class ObjectsMatrixMap;

namespace level_tool {

// Exit statuses shared by every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;    // the work ran and found a problem (a board fails validation)
inline constexpr int kExitBadInput = 2;  // the input could not be used; nothing was run

using Arguments = std::vector<std::string>;

struct Subcommand {
    const char* name;
    const char* usage;    // the arguments, as in "replay (--board FILE | --level N) --moves MOVES [--json]"
    const char* summary;  // one line
    int (*run)(const Arguments& arguments);
};

// The table, in the order the help lists them.
const std::vector<Subcommand>& Subcommands();

// Writes "wriggle-level: MESSAGE" to standard error and answers kExitBadInput.
int BadInput(const std::string& message);

// Starts `board` (read from `boardFile`) when a board file was given, else the
// stored level `level`, in the game. `what` names it for messages ("level 3" or
// the file). Answers an empty text when it started, else why not: the level is
// not in the store, or the game refused it (the first error it logged).
std::string StartBoardOrLevel(HeadlessGame& game, const std::optional<std::string>& boardFile,
                              const ObjectsMatrixMap& board, int level, std::string& what);

// The command line around the subcommands: [--content-dir DIR] COMMAND
// ARGUMENTS..., --help listing `table`. Answers the exit status.
int Run(int argc, char** argv, const std::vector<Subcommand>& table);

// The render subcommand lives in an executable of its own,
// wriggle-level-render beside wriggle-level: the only part of the tool that
// draws, and so the only one that links SDL.
inline constexpr const char* kRenderUsage = "render (--board FILE | --level N) --out FILE.png [--size WxH]";
inline constexpr const char* kRenderSummary =
    "draws the board or the stored level as it first stands into a PNG (default 1080x1920)";
inline constexpr const char* kRenderExecutable = "wriggle-level-render";

// The subcommands.
int RunReplay(const Arguments& arguments);
int RunValidate(const Arguments& arguments);
int RunSolve(const Arguments& arguments);
int RunCompile(const Arguments& arguments);
int RunSheet(const Arguments& arguments);
int RunDesign(const Arguments& arguments);
int RunRender(const Arguments& arguments);
// wriggle-level's render: runs wriggle-level-render with the same arguments.
int RunRenderHelper(const Arguments& arguments);

}  // namespace level_tool
