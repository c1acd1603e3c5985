/*
 * Keeps one process-wide record of what the game knows about its surroundings: folders, language,
 * screen, device name and identifier. Init fills it in a fixed order: the content folder comes
 * before the language, since the warning about an unknown language lists that folder's files, and
 * the data folder must exist before the device identifier is read from it. Until Init has run, the
 * getters return the defaults in State. OpenURL stands apart: it checks an address, records it and
 * passes it to urlOpener when one is set.
 */
#include "platform/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
struct State {
    std::string identifier = "com.wriggle.game";
    std::string version = WRIGGLE_VERSION;
    std::string productName = "Wriggle";
    fs::path dataFolder;
    fs::path contentFolder = WRIGGLE_DEFAULT_CONTENT_DIR;
    std::string language = "English";
    std::string systemLocale;
    std::string deviceName = "desktop";
    std::string deviceId;
    int width = 1080;
    int height = 1920;
    float dpi = 160.0f;
    std::vector<std::string> opened;
};

State& S() {
    static State state;
    return state;
}

std::string Env(const char* name) {
    // An unset variable and an empty one look the same to callers, so both fall through to the
    // next choice.
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Draws 32 random hex digits and puts a dash before digits 8, 12, 16 and 20, counted from 0, which
// gives groups of 8, 4, 4, 4 and 12: 36 characters in all.
std::string MakeDeviceId() {
    std::random_device rd;
    std::mt19937_64 gen((uint64_t(rd()) << 32) ^ rd());
    std::uniform_int_distribution<int> hex(0, 15);
    std::string id;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        id += "0123456789abcdef"[hex(gen)];
    }
    return id;
}

// Returns the identifier kept in the folder, or makes one and tries to keep it. One that cannot be
// written still serves this run, but a later start will not find it.
std::string ReadDeviceId(const fs::path& folder) {
    const fs::path file = folder / "device-id";
    // One short line; anything longer is no identifier of ours.
    std::string id = ReadFileLimited(file, 128).text;
    id = id.substr(0, id.find('\n'));
    // An empty text fails this test as well, so a first start and a damaged file are handled
    // alike.
    if (id.size() >= 8) return id;
    id = MakeDeviceId();
    std::string problem;
    if (!WriteFileAtomically(file, id + "\n", problem))
        Log::Warning("Application: could not keep the device identifier (" + problem + ")");
    return id;
}

// The home folder from the account database, for a start without HOME.
std::string AccountHome() {
    // The strings in entry point into this buffer, so the home path is copied to a std::string
    // before the buffer goes.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return "";
    const std::string home = found->pw_dir;
    return home == "/" || home.empty() ? "" : home;  // daemons' accounts have no home of their own
}
}  // namespace

fs::path Application::DefaultDataFolder() {
    if (auto dir = Env("WRIGGLE_DATA_DIR"); !dir.empty()) return dir;
    if (auto xdg = Env("XDG_DATA_HOME"); !xdg.empty()) return fs::path(xdg) / "wriggle";
    if (auto home = Env("HOME"); !home.empty()) return fs::path(home) / ".local" / "share" / "wriggle";
    if (auto home = AccountHome(); !home.empty()) return fs::path(home) / ".local" / "share" / "wriggle";
    // Never a shared name under /tmp, which another user could have planted.
    fs::path scratch = MakePrivateFolder("wriggle");
    if (!scratch.empty())
        Log::Warning("Application: no home folder (HOME is not set); progress is kept in " + scratch.string() +
                     " for this run only (set WRIGGLE_DATA_DIR or pass --data-dir to keep it)");
    return scratch;
}

fs::path Application::MakePrivateFolder(const std::string& prefix) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    // mkdtemp overwrites the six X's in this string, so afterwards pattern holds the real folder's
    // path.
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        Log::Error("Application: cannot make a private folder in " + base.string() + ": " + std::strerror(errno));
        return {};
    }
    return pattern;
}

namespace {
constexpr std::pair<const char*, const char*> kLanguages[] = {
    {"en", "English"},   {"vi", "Vietnamese"}, {"fr", "French"},     {"de", "German"},
    {"es", "Spanish"},   {"it", "Italian"},    {"pt", "Portuguese"}, {"ru", "Russian"},
    {"ja", "Japanese"},  {"ko", "Korean"},     {"zh", "Chinese"},    {"th", "Thai"},
    {"id", "Indonesian"}, {"tr", "Turkish"},   {"nl", "Dutch"},      {"pl", "Polish"},
    {"ar", "Arabic"},    {"hi", "Hindi"},      {"sv", "Swedish"},    {"uk", "Ukrainian"},
};

std::string Lower(std::string text) {
    // tolower is undefined for negative values, which a plain char above 0x7f can be, hence the
    // cast.
    for (auto& ch : text) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// The language a locale ("vi_VN.UTF-8") or a language's name ("vietnamese") stands for.
const char* KnownLanguage(const std::string& locale) {
    // Takes the part before the first separator: "vi_VN.UTF-8" gives "vi", while "vietnamese" has
    // none and stays whole, to be found by the name search at the end.
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '.' || c == '@' || c == '-' || c == ':') break;
        code += char(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code == "zh") {
        // The script, or else the region, tells the two written forms apart.
        std::string rest = locale.substr(std::min(locale.size(), std::size_t(2)));
        for (auto& ch : rest) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        const auto has = [&](const char* part) { return rest.find(part) != std::string::npos; };
        // For "zh_TW.UTF-8" the rest is "_tw.utf-8", so "_tw" matches and the answer is
        // ChineseTraditional. A bare "zh" leaves nothing to match and stays Chinese.
        if (has("hant") || has("_tw") || has("_hk") || has("_mo") || has("-tw") || has("-hk") || has("-mo"))
            return "ChineseTraditional";
        if (has("hans") || has("_cn") || has("_sg") || has("-cn") || has("-sg")) return "ChineseSimplified";
        return "Chinese";
    }
    for (auto& [c, name] : kLanguages)
        if (code == c) return name;
    for (const char* name : {"ChineseTraditional", "ChineseSimplified"})
        if (locale == name) return name;
    // Already a name ("Vietnamese"): keep it, capitalised as the engine names it.
    const std::string given = Lower(locale);
    for (auto& [c, name] : kLanguages)
        if (given == Lower(name)) return name;
    // Null keeps an unknown language apart from real English: LanguageFromLocale turns it into
    // English, while Init uses it to decide on a warning.
    return nullptr;
}
}  // namespace

std::string Application::LanguageFromLocale(const std::string& locale) {
    const char* name = KnownLanguage(locale);
    return name ? name : "English";
}

std::string Application::KnownLanguages() {
    // The languages the content has a file for (content/language/NAME.json),
    // or, without any, every language the game can name.
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a missing folder gives an empty loop instead of an exception, and the
    // full list below takes over.
    for (const auto& entry : fs::directory_iterator(S().contentFolder / "language", ec))
        if (entry.path().extension() == ".json") {
            // Named as --language takes it: a file "Vietnam" is the language Vietnamese.
            std::string name = entry.path().stem().string();
            // The file's name may be only the start of a language's name. "ChineseTraditional"
            // begins no name in the table, so it stays as it is.
            for (auto& [code, known] : kLanguages)
                if (Lower(known).starts_with(Lower(name))) name = known;
            names.push_back(name);
        }
    std::sort(names.begin(), names.end());
    if (names.empty())
        for (auto& [code, name] : kLanguages) names.emplace_back(name);
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

bool Application::Init(const ApplicationOptions& options) {
    State& s = S();
    s.dataFolder = options.dataFolder.empty() ? DefaultDataFolder() : options.dataFolder;
    if (!options.contentFolder.empty())
        s.contentFolder = options.contentFolder;
    else if (auto dir = Env("WRIGGLE_CONTENT_DIR"); !dir.empty())
        s.contentFolder = dir;
    // --language, then the locale's variables for messages, then the
    // platform's own preferred language; the "C" and "POSIX" locales name none.
    std::string locale = options.language;
    // The first usable value wins. A "C" locale is cleared so that the search goes on: with
    // LC_ALL=C, LC_MESSAGES unset and LANG=fr_FR.UTF-8 the game plays in French.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (!locale.empty()) break;
        locale = Env(var);
        if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) locale.clear();
    }
    if (locale.empty()) locale = s.systemLocale;
    // An empty locale matches nothing and becomes English, so the language is set in every case.
    s.language = LanguageFromLocale(locale);
    if (!options.language.empty() && !KnownLanguage(options.language))
        Log::Warning("Application: \"" + options.language + "\" is not a language the game knows (" +
                     KnownLanguages() + "); it plays in " + s.language);
    char host[256] = {};
    // The buffer starts as zeros and its last byte is never offered to gethostname, so a cut-off
    // name still ends in a null.
    if (::gethostname(host, sizeof host - 1) == 0 && host[0]) s.deviceName = host;
    s.opened.clear();

    if (s.dataFolder.empty()) {
        Log::Error("Application: no data folder (set WRIGGLE_DATA_DIR or pass --data-dir)");
        return false;
    }
    std::error_code ec;
    // Tested apart from create_directories so that the message can name the real cause.
    if (fs::exists(s.dataFolder, ec) && !fs::is_directory(s.dataFolder, ec)) {
        Log::Error("Application: the data folder " + s.dataFolder.string() + " is a file, not a folder");
        return false;
    }
    fs::create_directories(s.dataFolder, ec);
    if (ec) {
        Log::Error("Application: cannot create the data folder " + s.dataFolder.string() + ": " + ec.message());
        return false;
    }
    // Comes last because a new identifier is written into the folder made above.
    s.deviceId = ReadDeviceId(s.dataFolder);
    return true;
}

// Takes effect only when called before Init, which copies the value while choosing the language.
void Application::SetSystemLocale(std::string locale) { S().systemLocale = std::move(locale); }

const std::string& Application::Identifier() { return S().identifier; }
const std::string& Application::Version() { return S().version; }
const std::string& Application::ProductName() { return S().productName; }
const fs::path& Application::DataFolder() { return S().dataFolder; }
const fs::path& Application::ContentFolder() { return S().contentFolder; }
const std::string& Application::DeviceLanguage() { return S().language; }
const std::string& Application::DeviceName() { return S().deviceName; }
const std::string& Application::DeviceId() { return S().deviceId; }
int Application::ScreenWidth() { return S().width; }
int Application::ScreenHeight() { return S().height; }
float Application::Dpi() { return S().dpi; }

RuntimePlatform Application::Platform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__) && defined(__ENVIRONMENT_IPHONE_OS_VERSION_MIN_REQUIRED__)
    return RuntimePlatform::IPhone;
#elif defined(__EMSCRIPTEN__)
    return RuntimePlatform::Web;
#else
    return RuntimePlatform::Desktop;
#endif
}

void Application::SetScreen(int width, int height, float dpi) {
    S().width = width;
    S().height = height;
    S().dpi = dpi;
}

bool Application::IsOpenableUrl(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!(starts("http://") || starts("https://") || starts("market://"))) return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("Application: refused to open the address \"" + url + "\"");
        return false;
    }
    // Recorded before the opener runs, so an address the opener fails on is listed too.
    S().opened.push_back(url);
    Log::Info("Application: open " + url);
    // Without an opener, recording the address counts as success.
    return urlOpener ? urlOpener(url) : true;
}

const std::vector<std::string>& Application::OpenedUrls() { return S().opened; }

}  // namespace engine
