#pragma once
// How the desktop stand-ins for the ad services behave, read from
// "ads_sim.json" in the data folder so that a tester can make every ad fill,
// every ad fail, a display fail or the banner fail:
//
//     {"loadDelaySeconds": 1.5, "fillRate": 1.0, "adSeconds": 5,
//      "displayFails": false, "bannerFails": false, "appOpenFails": false}
//
// Every key is optional. A load (a failing one too) takes loadDelaySeconds,
// never less than MinLoadDelaySeconds: the ad adapter asks again at once
// after a failure, and an instant failure would spin. fillRate is the chance
// that a load fills (0 to 1). adSeconds is how long a test ad runs before a
// rewarded one grants its reward and an interstitial can be closed.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SimAdSettings {
    static constexpr double MinLoadDelaySeconds = 0.1;
    static constexpr double MaxSeconds = 600.0;

    double loadDelaySeconds = 1.5;
    double fillRate = 1.0;
    double adSeconds = 5.0;
    bool displayFails = false;
    bool bannerFails = false;
    bool appOpenFails = false;
};

inline constexpr const char* kSimAdSettingsFile = "ads_sim.json";

// Reads the settings text. A field that is wrong keeps its default and adds a
// line naming `origin` and the field to `problems`; text that is no JSON
// object gives the defaults (the parse error is logged by the JSON reader).
SimAdSettings ParseSimAdSettings(const std::string& text, const std::string& origin,
                                 std::vector<std::string>& problems);
// The settings file of the data folder; a missing file gives the defaults,
// problems are logged as warnings.
SimAdSettings LoadSimAdSettings(const std::filesystem::path& file);

// The presets of `wriggle --ads`: "fill" (every load fills), "fail" (every
// load fails, the banner too), "slow" (every load fills, after 12 seconds).
std::optional<SimAdSettings> SimAdPreset(std::string_view name);
// "fill|fail|slow".
const char* SimAdPresetNames();

}  // namespace engine
