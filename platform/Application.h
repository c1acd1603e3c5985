#pragma once
// What the game knows of the application and the device it runs on.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The system a build runs on.
enum class RuntimePlatform { Desktop, Android, IPhone, Web };

struct ApplicationOptions {
    // empty: WRIGGLE_DATA_DIR, else $XDG_DATA_HOME/wriggle, else ~/.local/share/wriggle (the account's
    // home when HOME is unset), else a private folder for this run (MakePrivateFolder)
    std::filesystem::path dataFolder;
    std::filesystem::path contentFolder;  // empty: WRIGGLE_CONTENT_DIR, else the folder the build was made from
    std::string language;                 // empty: from the environment (LC_ALL, LC_MESSAGES, LANG)
};

class Application {
public:
    // Resolves the folders, creates the data folder and reads (or makes once)
    // the device identifier kept there. Returns false, with an error logged,
    // when the data folder cannot be created (a file stands there, say). A
    // language given in `options` that the game does not know is a warning
    // naming the languages it knows.
    static bool Init(const ApplicationOptions& options = {});
    // The platform's own preferred locale (the window backend's), used by Init
    // when neither the options nor LC_ALL, LC_MESSAGES and LANG name one.
    static void SetSystemLocale(std::string locale);

    static const std::string& Identifier();
    static const std::string& Version();
    static const std::string& ProductName();
    static const std::filesystem::path& DataFolder();
    static const std::filesystem::path& ContentFolder();
    // The device language by name, as "English", "Vietnamese" or, for Chinese,
    // "ChineseSimplified", "ChineseTraditional" or (neither told) "Chinese".
    static const std::string& DeviceLanguage();
    static const std::string& DeviceName();
    static const std::string& DeviceId();

    // The screen in pixels and its dots per inch (headless: 1080 x 1920 at 160).
    static int ScreenWidth();
    static int ScreenHeight();
    static float Dpi();
    static void SetScreen(int width, int height, float dpi);
    // The system this build was made for.
    static RuntimePlatform Platform();

    // Opens a web or store address. Only http, https and market addresses are
    // opened, never through a shell; anything else is refused with a warning.
    static bool OpenURL(const std::string& url);
    // Every address opened so far (the headless backend only records them).
    static const std::vector<std::string>& OpenedUrls();
    // The window backend sets this to hand addresses to the desktop.
    static inline std::function<bool(const std::string&)> urlOpener;

    // Resolution helpers, exposed for tests.
    static std::filesystem::path DefaultDataFolder();
    // A new folder of this user's alone (mode 0700) in the temporary folder,
    // named "<prefix>-" and six random characters; empty, with an error
    // logged, when none can be made. Whoever asks removes it.
    static std::filesystem::path MakePrivateFolder(const std::string& prefix);
    // The language of a locale or a language's name; English for one it does not know.
    static std::string LanguageFromLocale(const std::string& locale);
    // The languages there are: those the content has a language file for, as
    // "Chinese, English, ..."; every language the game can name when it has none.
    static std::string KnownLanguages();
    static bool IsOpenableUrl(const std::string& url);
};

}  // namespace engine
