// wriggle: the game. Opens a window on the title screen (or, with --screenshot,
// draws one frame of a level without a window; with --script, plays a
// script's lines headless, or with --show in a window).
#include <cstdio>
#include <string>
#include <vector>

#include "app/play/Gallery.h"
#include "app/play/Options.h"
#include "app/play/Script.h"
#include "app/play/Session.h"
#include "platform/Application.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/sdl/Window.h"

int main(int argc, char** argv) {
    using namespace wriggle_app;
    GameOptions options;
    if (auto problem = ParseGameArguments(std::vector<std::string>(argv + 1, argv + argc), options)) {
        std::fprintf(stderr, "wriggle: %s\n%s", problem->c_str(), GameUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(GameUsage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("wriggle %s\n", engine::Application::Version().c_str());
        return 0;
    }

    // A script, like a screenshot, keeps its output clean (shown in a window too, with --show).
    const bool screenshot = options.screenshot.has_value() || options.script.has_value();
    // Warnings and errors reach the console, information lines only with
    // --verbose; all of them go to the log file in the data folder. A
    // screenshot keeps the output clean and shows what went wrong (and, with
    // --verbose, what it logged) at the end.
    engine::Log::SetEcho(!screenshot);
    engine::Log::SetKeep(screenshot);
    engine::Log::SetVerbose(options.verbose);
    engine::ApplicationOptions app;
    app.dataFolder = options.dataFolder;
    app.contentFolder = options.contentFolder;
    app.language = options.language;
    engine::Application::SetSystemLocale(engine::sdl::PreferredLocale());
    if (!engine::Application::Init(app)) {
        // A screenshot keeps its lines back (see above): show why it cannot start.
        if (screenshot) engine::Log::PrintKept();
        std::fprintf(stderr, "wriggle: cannot start\n");
        return 1;
    }
    // A screenshot leaves the last game's log file alone too.
    if (!screenshot) engine::Log::OpenFile((engine::Application::DataFolder() / engine::kLogFileName).string());
    // A screenshot or a script leaves the player's progress alone: its store is kept in memory.
    engine::Settings settings(screenshot ? std::filesystem::path{}
                                         : engine::Application::DataFolder() / "settings.json");
    // Every save is made to last (in a browser, copied to the page's storage).
    settings.onSaved = engine::host::PersistDataFolder;
    engine::Settings::SetCurrent(&settings);
    if (!screenshot)
        engine::Log::Info("Wriggle " + engine::Application::Version() + ", data folder " +
                          engine::Application::DataFolder().string() + ", language " +
                          engine::Application::DeviceLanguage());
    const int status = options.script    ? RunScript(options)
                       : options.uiGallery ? (screenshot ? TakeGalleryScreenshot(options) : RunGallery(options))
                       : screenshot       ? TakeScreenshot(options)
                                          : RunGame(options, options.levelGiven ? std::optional<int>(options.level) : std::nullopt);
    engine::Settings::SetCurrent(nullptr);
    engine::Log::CloseFile();
    return status;
}
