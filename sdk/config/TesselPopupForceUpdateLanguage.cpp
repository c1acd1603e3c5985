#include "sdk/config/TesselPopupForceUpdateLanguage.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace {
std::optional<TesselPopupForceUpdateLanguage> FromJson(const nlohmann::json& doc, const std::string& name) {
    const std::string origin = "\"" + name + "\"";
    if (!doc.is_object() || !doc.contains("localizeInfos") || !doc["localizeInfos"].is_array()) {
        engine::Log::Error(origin + " needs \"localizeInfos\", a list of entries");
        return std::nullopt;
    }
    TesselPopupForceUpdateLanguage table;
    const auto& list = doc["localizeInfos"];
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        LocalizeInfo info;
        bool ok = entry.is_object();
        for (auto [key, field] : {std::pair{"Language", &info.Language}, std::pair{"Cancel", &info.Cancel},
                                  std::pair{"Update", &info.Update}, std::pair{"Title", &info.Title}}) {
            if (!ok) break;
            if (entry.contains(key) && entry[key].is_string())
                *field = entry[key].get<std::string>();
            else {
                engine::Log::Error(origin + " localizeInfos[" + std::to_string(i) + "] needs \"" + key + "\" as text");
                ok = false;
            }
        }
        if (!entry.is_object()) engine::Log::Error(origin + " localizeInfos[" + std::to_string(i) + "] is not an object");
        if (ok) table.localizeInfos.push_back(std::move(info));
    }
    return table;
}
}  // namespace

std::optional<TesselPopupForceUpdateLanguage> TesselPopupForceUpdateLanguage::Load() {
    nlohmann::json doc;
    if (!engine::Resources::LoadJson(ResourceName, doc)) return std::nullopt;
    return FromJson(doc, ResourceName);
}

std::optional<TesselPopupForceUpdateLanguage> TesselPopupForceUpdateLanguage::Parse(const std::string& text,
                                                                                    const std::string& origin) {
    nlohmann::json doc;
    if (!engine::Resources::ParseJson(text, origin, doc)) return std::nullopt;
    return FromJson(doc, origin);
}

const LocalizeInfo* TesselPopupForceUpdateLanguage::Find(const std::string& language) const {
    for (const auto& info : localizeInfos)
        if (info.Language == language) return &info;
    return nullptr;
}
