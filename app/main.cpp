// wriggle: the game.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace {
const char* kUsage =
    "usage: wriggle [--data-dir DIR] [--content-dir DIR] [--language NAME] [--help] [--version]\n";

int BadArgument(const std::string& message) {
    std::fprintf(stderr, "wriggle: %s\n%s", message.c_str(), kUsage);
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    engine::ApplicationOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("wriggle %s\n", engine::Application::Version().c_str());
            return 0;
        } else if (arg == "--data-dir") {
            if (!value(v)) return BadArgument("--data-dir needs a folder");
            options.dataFolder = v;
        } else if (arg == "--content-dir") {
            if (!value(v)) return BadArgument("--content-dir needs a folder");
            options.contentFolder = v;
        } else if (arg == "--language") {
            if (!value(v)) return BadArgument("--language needs a language");
            options.language = v;
        } else {
            return BadArgument("unknown argument '" + arg + "'");
        }
    }
    engine::Log::SetEcho(true);
    engine::Log::SetKeep(false);
    if (!engine::Application::Init(options)) return 1;
    engine::Settings settings(engine::Application::DataFolder() / "settings.json");
    engine::Settings::SetCurrent(&settings);
    engine::Log::Info("Wriggle " + engine::Application::Version() + ", data folder " +
                      engine::Application::DataFolder().string() + ", language " +
                      engine::Application::DeviceLanguage());
    engine::Settings::SetCurrent(nullptr);
    return 0;
}
