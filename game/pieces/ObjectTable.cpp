/*
 * Keeps the table of object kinds and finds its rows by name or by kind. FromJson fills
 * ObjectInfos and clears the index _table; the first Find rebuilds the index through
 * CreateHashTable, and the address and card lookups all go through Find. The index stores row
 * numbers, so code that edits ObjectInfos directly must call CreateHashTable again before the next
 * lookup. Origin is the table's name in log messages.
 */
#include "game/pieces/LevelData.h"

#include <nlohmann/json.hpp>

#include "game/pieces/LevelDataJson.h"
#include "platform/Log.h"

using nlohmann::json;
using namespace level_data_json;

// ---- Object table ----

bool TUVObjectSystem::CreateHashTable() const {
    _table.clear();
    bool ok = true;
    auto add = [&](Key key, std::size_t row, const std::string& what) {
        // emplace leaves an existing entry alone, so the first row with a key wins and a later one
        // is only reported.
        auto [it, inserted] = _table.emplace(std::move(key), row);
        if (inserted) return;
        engine::Log::Error(Origin + ": " + At("ObjectInfos", row) + " " + Quoted(ObjectInfos[row].Name) + ": " +
                           what + " is already the key of " + At("ObjectInfos", it->second) + " " +
                           Quoted(ObjectInfos[it->second].Name) + "; the first row keeps it");
        ok = false;
    };
    for (std::size_t row = 0; row < ObjectInfos.size(); ++row) {
        const TUVObjectInfo& info = ObjectInfos[row];
        add(Key(info.Name), row, "the name " + Quoted(info.Name));
        // Earth and Thorn get no kind key, so several rows may share these kinds without a report.
        // Such rows are found by name only.
        if (info.Type != EnumObject::Earth && info.Type != EnumObject::Thorn)
            add(Key(info.Type), row, "the kind " + std::string(EnumObjectName(info.Type)));
    }
    return ok;
}

const TUVObjectInfo* TUVObjectSystem::Find(const Key& key) const {
    if (_table.empty()) CreateHashTable();
    auto it = _table.find(key);
    // The size test covers rows removed since the index was built.
    if (it == _table.end() || it->second >= ObjectInfos.size()) {
        const std::string what = std::holds_alternative<EnumObject>(key)
                                     ? "the kind " + std::string(EnumObjectName(std::get<EnumObject>(key)))
                                     : "the name " + Quoted(std::get<std::string>(key));
        engine::Log::Warning(Origin + ": no row for " + what);
        return nullptr;
    }
    // The pointer aims into the vector: reloading the table or adding rows can invalidate it, so
    // don't keep it across such changes.
    return &ObjectInfos[it->second];
}

std::string TUVObjectSystem::GetObjectAddress(EnumObject enumObject) const {
    const TUVObjectInfo* info = Find(Key(enumObject));
    // An empty result means either no row or a row whose address is empty.
    return info ? info->Address : std::string();
}

std::string TUVObjectSystem::GetObjectAddress(std::string_view name) const {
    const TUVObjectInfo* info = Find(Key(std::string(name)));
    return info ? info->Address : std::string();
}

const TUVObjectInfo* TUVObjectSystem::GetCardInfo(std::string_view name) const { return Find(Key(std::string(name))); }

bool TUVObjectSystem::LoadFromResource(const std::string& name) {
    const bool ok = LoadAsset(*this, name);
    // Set after the load because FromJson writes Origin too; later messages then carry the
    // resource name, even after a failed load.
    Origin = name;
    return ok;
}

bool TUVObjectSystem::FromJson(const json& document, const std::string& origin) {
    ObjectInfos.clear();
    _table.clear();
    Origin = origin;
    Reader reader(origin);
    const json* rows = TopList(reader, document, "ObjectInfos");
    if (!rows) return false;
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const json& row = (*rows)[i];
        const std::string path = At("ObjectInfos", i);
        if (!reader.ExpectObject(row, path)) continue;
        engine::JsonFields fields = reader.Fields(row, path);
        const auto name = reader.String(fields, path, "Name", true);
        const auto kind = fields.Required("Type") ? reader.Kind(*fields.Get("Type"), path + ".Type") : std::nullopt;
        const auto describe = reader.String(fields, path, "Describe", false);
        const auto sprite = reader.String(fields, path, "Sprite", false);
        const auto address = reader.String(fields, path, "Address", true);
        reader.WarnUnknown(fields, path);
        // A rejected row takes no place, so the rows after it move up: if file row 2 is bad, file
        // row 3 becomes ObjectInfos[2].
        if (!name || !kind || !describe || !sprite || !address) continue;
        ObjectInfos.push_back({*name, *kind, *describe, *sprite, *address});
    }
    return reader.ok();
}

json TUVObjectSystem::ToJson() const {
    json rows = json::array();
    for (const TUVObjectInfo& info : ObjectInfos)
        rows.push_back({{"Name", info.Name},
                        {"Type", EnumObjectName(info.Type)},
                        {"Describe", info.Describe},
                        {"Sprite", info.Sprite},
                        {"Address", info.Address}});
    return {{"ObjectInfos", std::move(rows)}};
}

std::string TUVObjectSystem::ToJsonText() const { return JsonText(ToJson()); }

bool TUVObjectSystem::SaveToFile(const std::filesystem::path& file) const { return WriteTextFile(file, ToJsonText()); }
