/*
 * Builds the simulated ad settings from a JSON file or a named preset. Parsing starts from the
 * defaults and overrides them key by key, so a bad entry costs only itself and the result is
 * always usable. Faults are collected as text in problems, which LoadSimAdSettings then logs as
 * warnings.
 */
#include "platform/sim/SimAdSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace engine {
namespace {

using nlohmann::json;

// Leaves out untouched when the key is absent or not a number, but clamps a number that is out of
// range: with low 0, a value of -3 becomes 0 and is reported.
void ReadSeconds(const json& object, const char* key, double low, double& out, const std::string& origin,
                 std::vector<std::string>& problems) {
    auto it = object.find(key);
    if (it == object.end()) return;
    // The type is tested first because get throws on a non-number. Non-finite values must stop
    // here, since NaN would pass both range comparisons below.
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        problems.push_back(origin + ": \"" + key + "\" is not a number; keeping " + std::to_string(out));
        return;
    }
    const double v = it->get<double>();
    if (v < low || v > SimAdSettings::MaxSeconds) {
        out = v < low ? low : SimAdSettings::MaxSeconds;
        problems.push_back(origin + ": \"" + key + "\" " + std::to_string(v) + " is outside " + std::to_string(low) +
                           " to " + std::to_string(SimAdSettings::MaxSeconds) + "; using " + std::to_string(out));
        return;
    }
    out = v;
}

void ReadBool(const json& object, const char* key, bool& out, const std::string& origin,
              std::vector<std::string>& problems) {
    auto it = object.find(key);
    if (it == object.end()) return;
    // No conversion is made: 1 or "true" in quotes is reported and the current value stays.
    if (!it->is_boolean()) {
        problems.push_back(origin + ": \"" + key + "\" is not true or false; keeping " + (out ? "true" : "false"));
        return;
    }
    out = it->get<bool>();
}

}  // namespace

// Appends to problems without clearing it, so a caller can gather messages from several texts.
SimAdSettings ParseSimAdSettings(const std::string& text, const std::string& origin,
                                 std::vector<std::string>& problems) {
    SimAdSettings s;
    json root;
    if (!Resources::ParseJson(text, origin, root)) {
        problems.push_back(origin + ": not readable JSON; using the default ad behaviour");
        return s;
    }
    if (!root.is_object()) {
        problems.push_back(origin + ": expected a JSON object; using the default ad behaviour");
        return s;
    }
    ReadSeconds(root, "loadDelaySeconds", SimAdSettings::MinLoadDelaySeconds, s.loadDelaySeconds, origin, problems);
    ReadSeconds(root, "adSeconds", 0.0, s.adSeconds, origin, problems);
    // Unlike the seconds, a rate out of range is not clamped: 1.5 leaves the default in place.
    if (auto it = root.find("fillRate"); it != root.end()) {
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0 ||
            it->get<double>() > 1.0)
            problems.push_back(origin + ": \"fillRate\" is not a number from 0 to 1; keeping " +
                               std::to_string(s.fillRate));
        else
            s.fillRate = it->get<double>();
    }
    ReadBool(root, "displayFails", s.displayFails, origin, problems);
    ReadBool(root, "bannerFails", s.bannerFails, origin, problems);
    ReadBool(root, "appOpenFails", s.appOpenFails, origin, problems);
    // Must list each key read above; a key that is read but missing here would take effect and
    // still be reported as ignored.
    static const char* const known[] = {"loadDelaySeconds", "fillRate",    "adSeconds",
                                        "displayFails",     "bannerFails", "appOpenFails"};
    for (const auto& [key, value] : root.items()) {
        bool isKnown = false;
        for (const char* k : known) isKnown = isKnown || key == k;
        if (!isKnown) problems.push_back(origin + ": unknown key \"" + key + "\" is ignored");
    }
    return s;
}

SimAdSettings LoadSimAdSettings(const std::filesystem::path& file) {
    std::error_code ec;
    // A file that does not exist is a normal case and gives the defaults without a warning. The
    // error_code overload keeps a failed check from throwing.
    if (!std::filesystem::exists(file, ec)) return {};
    const std::optional<std::string> text = Resources::ReadFile(file);
    if (!text) {
        Log::Warning("Ads: cannot read " + file.string() + "; using the default ad behaviour");
        return {};
    }
    std::vector<std::string> problems;
    SimAdSettings s = ParseSimAdSettings(*text, file.string(), problems);
    for (const std::string& p : problems) Log::Warning("Ads: " + p);
    return s;
}

// Names match exactly, case included, and fields a preset does not set keep their defaults, so the
// failures of "fail" still arrive after the default load delay. An unknown name gives nullopt,
// leaving the caller to report it.
std::optional<SimAdSettings> SimAdPreset(std::string_view name) {
    SimAdSettings s;
    if (name == "fill") {
        s.fillRate = 1.0;
        s.loadDelaySeconds = 1.0;
    } else if (name == "fail") {
        s.fillRate = 0.0;
        s.bannerFails = true;
        s.appOpenFails = true;
    } else if (name == "slow") {
        s.fillRate = 1.0;
        s.loadDelaySeconds = 12.0;
    } else {
        return std::nullopt;
    }
    return s;
}

// Keep in step with the names tested in SimAdPreset.
const char* SimAdPresetNames() { return "fill|fail|slow"; }

}  // namespace engine
