// The level tool's shared parts: messages, the board-or-level start, and the
// command line around the subcommands.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/cli/ArgumentParser.h"
#include "app/level/LevelTool.h"
#include "game/core/GameScene.h"
#include "game/core/TUVGameController.h"
#include "platform/Application.h"
#include "platform/Log.h"

namespace level_tool {

int BadInput(const std::string& message) {
    std::fprintf(stderr, "wriggle-level: %s\n", message.c_str());
    return kExitBadInput;
}

std::string StartBoardOrLevel(HeadlessGame& game, const std::optional<std::string>& boardFile,
                              const ObjectsMatrixMap& board, int level, std::string& what) {
    // What the scene's set-up logged (a level store that could not be read) is
    // shown now; the first error after this is the start's own.
    engine::Log::PrintKept();
    bool started = false;
    if (boardFile) {
        what = *boardFile;
        started = game.LoadBoard(board);
    } else {
        what = "level " + std::to_string(level);
        const std::size_t count = game.Controller()->MapMatrixStoreSystem.MapMatrixInfoList.size();
        if (level < 0 || std::size_t(level) >= count)
            return what + " is not in the level store, which holds " + std::to_string(count) + " level(s)";
        started = game.LoadLevel(level);
    }
    if (started) return {};
    for (const engine::LogEntry& entry : engine::Log::Entries())
        if (entry.level == engine::LogLevel::Error) return what + " could not be started: " + entry.text;
    return what + " could not be started";
}

namespace {

void PrintUsage(std::FILE* out, const std::vector<Subcommand>& table) {
    std::fputs("usage: wriggle-level [--content-dir DIR] [--verbose] COMMAND ARGUMENTS...\n\ncommands:\n", out);
    for (const auto& command : table)
        std::fprintf(out, "  wriggle-level %s\n      %s\n", command.usage, command.summary);
    std::fputs("\nexit status: 0 done, 1 a board failed, 2 bad input (nothing was run)\n", out);
}

}  // namespace

namespace {
struct ScratchFolder {
    std::filesystem::path path;
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};
}  // namespace

int Run(int argc, char** argv, const std::vector<Subcommand>& table) {
    Arguments arguments(argv + 1, argv + argc);
    std::filesystem::path contentFolder;
    bool help = false, verbose = false;
    cli::ArgumentParser parser;
    parser.Flag({"--help", "-h"}, help);
    parser.Flag({"--verbose"}, verbose);
    parser.Option("--content-dir", "a folder", cli::Store(contentFolder));
    parser.StopAtPositional();
    parser.SetUnknown([](const std::string& option) {
        return "unknown option '" + option + "' (see wriggle-level --help)";
    });
    if (auto problem = parser.Parse(arguments)) return BadInput(*problem);
    if (help) {
        PrintUsage(stdout, table);
        return kExitOk;
    }
    const std::size_t at = parser.Read();
    if (at >= arguments.size()) {
        PrintUsage(stderr, table);
        return kExitBadInput;
    }

    // The game's lines are read back and shown once a command is done (its
    // information lines only with --verbose); the output itself stays clean.
    // No log file is kept: the tool's data folder goes when it is done.
    engine::Log::SetEcho(false);
    engine::Log::SetKeep(true);
    engine::Log::SetVerbose(verbose);
    // The tool keeps nothing of its own: its data folder is a private scratch
    // one, removed when the command is done.
    ScratchFolder scratch;
    if (!contentFolder.empty() || std::getenv("WRIGGLE_CONTENT_DIR")) {
        engine::ApplicationOptions options;
        options.contentFolder = contentFolder;
        scratch.path = engine::Application::MakePrivateFolder("wriggle-level");
        options.dataFolder = scratch.path;
        if (scratch.path.empty() || !engine::Application::Init(options)) {
            engine::Log::PrintKept();
            return kExitBadInput;
        }
    }

    const std::string& name = arguments[at];
    for (const auto& command : table)
        if (name == command.name) return command.run(Arguments(arguments.begin() + std::ptrdiff_t(at) + 1, arguments.end()));
    return BadInput("unknown command '" + name + "' (see wriggle-level --help)");
}

}  // namespace level_tool
