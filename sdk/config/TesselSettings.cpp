#include "sdk/config/TesselSettings.h"

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace {
std::mutex g_mutex;
std::unique_ptr<TesselSettings> g_current;
}  // namespace

TesselSettings TesselSettings::Load() {
    const std::string name = "Sdk/TesselSettings";
    const std::filesystem::path file = engine::Resources::Find(name, ".json", true);
    if (file.empty()) return {};
    std::string why;
    const std::optional<std::string> text = engine::Resources::ReadFile(file, engine::Resources::kMaxContentBytes, &why);
    if (!text) {
        engine::Log::Error("TesselSettings: cannot read \"" + name + "\" (" + file.string() + "): " + why);
        return {};
    }
    return Parse(*text, name);
}

TesselSettings TesselSettings::Parse(const std::string& text, const std::string& origin) {
    TesselSettings settings;
    nlohmann::json doc;
    if (!engine::Resources::ParseJson(text, origin, doc)) return settings;
    if (!doc.is_object()) {
        engine::Log::Error("TesselSettings: \"" + origin + "\" must hold a JSON object");
        return settings;
    }
    for (auto [key, field] : {std::pair{"gatewayHost", &settings.gatewayHost}, std::pair{"caFile", &settings.caFile},
                              std::pair{"storeWebHost", &settings.storeWebHost}}) {
        if (!doc.contains(key)) continue;
        if (doc[key].is_string())
            *field = doc[key].get<std::string>();
        else
            engine::Log::Error("TesselSettings: \"" + origin + "\" field \"" + key + "\" must be text");
    }
    return settings;
}

const TesselSettings& TesselSettings::Current() {
    std::lock_guard lock(g_mutex);
    if (!g_current) g_current = std::make_unique<TesselSettings>(Load());
    return *g_current;
}

void TesselSettings::Set(const TesselSettings& settings) {
    std::lock_guard lock(g_mutex);
    g_current = std::make_unique<TesselSettings>(settings);
}
