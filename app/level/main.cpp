// wriggle-level: replays moves on a board and checks boards, headless, with the
// game's own scene and code.
//
//   wriggle-level [--content-dir DIR] COMMAND ARGUMENTS...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/level/LevelTool.h"
#include "platform/Application.h"
#include "platform/Log.h"

namespace level_tool {

const std::vector<Subcommand>& Subcommands() {
    static const std::vector<Subcommand> table = {
        {"replay", "replay (--board FILE | --level N) --moves MOVES [--json]",
         "plays MOVES (letters U, D, L, R) on a board file or a stored level and reports the outcome", &RunReplay},
        {"validate", "validate FILE...", "checks that each board file can be played", &RunValidate},
    };
    return table;
}

int BadInput(const std::string& message) {
    std::fprintf(stderr, "wriggle-level: %s\n", message.c_str());
    return kExitBadInput;
}

void FlushGameLog() {
    for (const engine::LogEntry& entry : engine::Log::Entries())
        if (entry.level != engine::LogLevel::Info)
            std::fprintf(stderr, "%s: %s\n", engine::ToString(entry.level), entry.text.c_str());
    engine::Log::Clear();
}

}  // namespace level_tool

namespace {

void PrintUsage(std::FILE* out) {
    std::fputs("usage: wriggle-level [--content-dir DIR] COMMAND ARGUMENTS...\n\ncommands:\n", out);
    for (const auto& command : level_tool::Subcommands())
        std::fprintf(out, "  wriggle-level %s\n      %s\n", command.usage, command.summary);
    std::fputs("\nexit status: 0 done, 1 a board failed, 2 bad input (nothing was run)\n", out);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace level_tool;
    Arguments arguments(argv + 1, argv + argc);
    std::filesystem::path contentFolder;
    std::size_t at = 0;
    while (at < arguments.size() && arguments[at].starts_with("--")) {
        const std::string& option = arguments[at];
        if (option == "--help" || option == "-h") {
            PrintUsage(stdout);
            return kExitOk;
        }
        if (option == "--content-dir") {
            if (at + 1 >= arguments.size()) return BadInput("--content-dir needs a folder");
            contentFolder = arguments[at + 1];
            at += 2;
            continue;
        }
        return BadInput("unknown option '" + option + "' (see wriggle-level --help)");
    }
    if (at >= arguments.size()) {
        PrintUsage(stderr);
        return kExitBadInput;
    }

    // The game's lines are read back and shown once a command is done; the
    // output itself stays clean.
    engine::Log::SetEcho(false);
    engine::Log::SetKeep(true);
    if (!contentFolder.empty() || std::getenv("WRIGGLE_CONTENT_DIR")) {
        // The tool keeps nothing of its own: its data folder is a scratch one.
        engine::ApplicationOptions options;
        options.contentFolder = contentFolder;
        options.dataFolder = std::filesystem::temp_directory_path() / "wriggle-level";
        if (!engine::Application::Init(options)) {
            FlushGameLog();
            return kExitBadInput;
        }
    }

    const std::string& name = arguments[at];
    for (const auto& command : Subcommands())
        if (name == command.name) return command.run(Arguments(arguments.begin() + std::ptrdiff_t(at) + 1, arguments.end()));
    return BadInput("unknown command '" + name + "' (see wriggle-level --help)");
}
