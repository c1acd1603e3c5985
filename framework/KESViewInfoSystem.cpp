/*
 * Reads the view table from JSON and answers lookups by view name. FromJson fills the row list,
 * and the first Find builds the hash table from it, so rows added after that are not seen by later
 * lookups.
 */
#include "framework/KESViewInfoSystem.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Resources.h"

const KESViewInfo* KESViewInfoSystem::Find(const std::string& viewName) {
    if (ViewInfoTable.empty()) CreateHashTable();
    auto it = ViewInfoTable.find(viewName);
    // The pointer leads into ViewInfoTable and is good until that table is cleared or replaced, as
    // FromJson does.
    return it == ViewInfoTable.end() ? nullptr : &it->second;
}

std::string KESViewInfoSystem::GetStringAddress(const std::string& viewName) {
    const KESViewInfo* info = Find(viewName);
    return info ? info->Address : std::string();
}

void KESViewInfoSystem::CreateHashTable() {
    for (const KESViewInfo& info : ViewInfos)
        if (!ViewInfoTable.try_emplace(info.ViewName, info).second)
            engine::Log::Warning("View table: \"" + info.ViewName + "\" is given twice; its first row is used");
}

bool KESViewInfoSystem::FromJson(const nlohmann::json& j, const std::string& origin, KESViewInfoSystem& out) {
    // Replaces the hash table too, so the next Find builds it from the new rows.
    out = KESViewInfoSystem{};
    auto rows = j.is_object() ? j.find("ViewInfos") : j.end();
    if (!j.is_object() || rows == j.end() || !rows->is_array()) {
        engine::Log::Error("View table \"" + origin + "\": \"ViewInfos\" must be a list of rows");
        return false;
    }
    bool ok = true;
    int index = 0;
    for (const auto& row : *rows) {
        // The index advances for rejected rows as well, so the number logged is the row's position
        // in the list, from 0.
        const std::string where = "View table \"" + origin + "\", row " + std::to_string(index++);
        if (!row.is_object() || !row.contains("ViewName") || !row["ViewName"].is_string() ||
            !row.contains("Address") || !row["Address"].is_string()) {
            engine::Log::Error(where + ": needs the texts \"ViewName\" and \"Address\"");
            ok = false;
            continue;
        }
        out.ViewInfos.push_back({row["ViewName"].get<std::string>(), row["Address"].get<std::string>()});
    }
    return ok;
}

bool KESViewInfoSystem::Load(const std::string& resource, KESViewInfoSystem& out) {
    nlohmann::json j;
    // A failed load leaves out as it was, while FromJson empties it before checking anything.
    if (!engine::Resources::LoadJson(resource, j)) return false;
    return FromJson(j, resource, out);
}
