/*
 * Gives the locations of the three settings files, cleans text for use in event names, and decides
 * whether the device counts as a tablet. The paths are kept after first use; the other helpers
 * work from their arguments or the application's current values.
 */
#include "sdk/analytics/TSDKServices.h"

#include <cmath>

namespace TSDK {
namespace {
std::filesystem::path ConfigPath(const char* file) {
    return engine::Application::DataFolder().string() + "/1_TSDK/Resources/" + file;
}
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

const std::filesystem::path& TSDKServices::APPS_FLYER_CONFIG_PATH() {
    // Built on the first call only, so the returned reference stays valid and later calls do no
    // work.
    static const std::filesystem::path path = ConfigPath("appsflyer_conf.json");
    return path;
}
const std::filesystem::path& TSDKServices::IRON_SOURCE_CONFIG_PATH() {
    static const std::filesystem::path path = ConfigPath("ironsource_conf.json");
    return path;
}
const std::filesystem::path& TSDKServices::MAX_CONFIG_PATH() {
    static const std::filesystem::path path = ConfigPath("max_conf.json");
    return path;
}

bool TSDKServices::IsContainWhiteSpace(std::string_view str) { return str.find(' ') != std::string_view::npos; }

// Lower-cases, trims, replaces spaces, then checks: " Main Menu " gives "main_menu", while
// "shop-1" gives "invalid_name" because of the hyphen.
std::string TSDKServices::ValidateEventName(std::string_view eventName) {
    if (eventName.empty()) return "not_specified";
    std::string name(eventName);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    std::size_t begin = 0, end = name.size();
    while (begin < end && IsSpace(name[begin])) ++begin;
    while (end > begin && IsSpace(name[end - 1])) --end;
    name = name.substr(begin, end - begin);
    // Only spaces become underscores; a tab inside the text stays and fails the check below.
    if (IsContainWhiteSpace(name))
        for (char& c : name)
            if (c == ' ') c = '_';
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return "invalid_name";
    }
    return name;
}

bool TSDKServices::IsTablet() {
    return IsTablet(engine::Application::ScreenWidth(), engine::Application::ScreenHeight(),
                    engine::Application::Dpi(), engine::Application::Platform());
}

// Requires a longer side of at least 800 pixels, Android or iPhone, and a diagonal of 6.5 inches
// or more. 2048 x 1536 at 264 dpi is about 9.7 inches, so true; 1920 x 1080 at 440 dpi is about
// 5.0, so false.
bool TSDKServices::IsTablet(int width, int height, float dpi, engine::RuntimePlatform platform) {
    const int longer = width > height ? width : height;
    if (longer < 800) return false;
    if (platform != engine::RuntimePlatform::Android && platform != engine::RuntimePlatform::IPhone) return false;
    if (dpi == 0.0f) return true;  // the diagonal is infinite
    const float w = float(width) / dpi;
    const float h = float(height) / dpi;
    const float diagonal = std::sqrt(w * w + h * h);
    return diagonal >= 6.5f;
}

}  // namespace TSDK
