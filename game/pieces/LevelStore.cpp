/*
 * Carries level layouts between authored grids, a store of object lists, and JSON text.
 * ConvertMatrix turns each grid in MapDatas into a list of occupied cells,
 * SaveToMapMatrixStoreSystem puts those lists in the store, and the store's SaveToFile writes them
 * as JSON that FromJson reads back. A level is identified by its index alone, so each stage keeps
 * an entry even for a level with no objects. ExtendMapData changes the grids only, so the store
 * sees its result after the next conversion.
 */
#include "game/pieces/LevelData.h"

#include <nlohmann/json.hpp>

#include "game/pieces/LevelDataJson.h"
#include "platform/Log.h"

using nlohmann::json;
using namespace level_data_json;

// ---- Level store ----

bool TUVMapMatrixStoreSystem::LoadFromResource(const std::string& name) { return LoadAsset(*this, name); }

bool TUVMapMatrixStoreSystem::FromJson(const json& document, const std::string& origin) {
    // The old levels go first, so a document without a usable top list leaves the store empty, not
    // unchanged.
    MapMatrixInfoList.clear();
    Reader reader(origin);
    const json* levels = TopList(reader, document, "MapMatrixInfoList");
    if (!levels) return false;
    for (std::size_t level = 0; level < levels->size(); ++level) {
        const json& entry = (*levels)[level];
        const std::string levelPath = At("MapMatrixInfoList", level);
        TUVMapMatrixInfo& info = MapMatrixInfoList.emplace_back();  // the level keeps its number even when bad
        if (!reader.ExpectObject(entry, levelPath)) continue;
        engine::JsonFields levelFields = reader.Fields(entry, levelPath);
        const json* records = reader.ArrayMember(levelFields, levelPath, "ObjectInfoList");
        reader.WarnUnknown(levelFields, levelPath);
        if (!records) continue;
        for (std::size_t i = 0; i < records->size(); ++i) {
            const json& record = (*records)[i];
            const std::string path = At(levelPath + ".ObjectInfoList", i);
            if (!reader.ExpectObject(record, path)) continue;
            engine::JsonFields fields = reader.Fields(record, path);
            std::optional<EnumObject> kind;
            if (fields.Required("Object")) kind = reader.Kind(*fields.Get("Object"), path + ".Object");
            const auto x = reader.Int(fields, "x", {0, ObjectsMatrixMap::Width - 1, "the board"});
            const auto y = reader.Int(fields, "y", {0, ObjectsMatrixMap::Height - 1, "the board"});
            reader.WarnUnknown(fields, path);
            // One bad record is dropped alone; its neighbours stay, so a false result can still
            // come with a partly filled store.
            if (kind && x && y) info.ObjectInfoList.emplace_back(*kind, *x, *y);
        }
    }
    return reader.ok();
}

json TUVMapMatrixStoreSystem::ToJson() const {
    json levels = json::array();
    for (const TUVMapMatrixInfo& info : MapMatrixInfoList) {
        json records = json::array();
        for (const TUVObjectMapInfo& record : info.ObjectInfoList)
            records.push_back({{"Object", EnumObjectName(record.Object)}, {"x", record.x}, {"y", record.y}});
        // A level without objects is written as an empty list; skipping it would renumber the
        // levels after it.
        levels.push_back({{"ObjectInfoList", std::move(records)}});
    }
    return {{"MapMatrixInfoList", std::move(levels)}};
}

std::string TUVMapMatrixStoreSystem::ToJsonText() const { return JsonText(ToJson()); }

bool TUVMapMatrixStoreSystem::SaveToFile(const std::filesystem::path& file) const {
    return WriteTextFile(file, ToJsonText());
}

// ---- Authoring form ----

namespace {
std::vector<TUVObjectMapInfo> ConvertMatrix(const MapData& mapData, const std::string& where, bool& allOnBoard) {
    std::vector<TUVObjectMapInfo> list;
    const EnumObjectGrid& matrix = mapData.MapMatrix;
    // Columns are the outer loop, so an object at (0, 5) comes before one at (1, 0). This order
    // passes into the store and the saved file.
    for (int x = 0; x < matrix.Width(); ++x) {
        for (int y = 0; y < matrix.Height(); ++y) {
            const EnumObject cell = matrix.Get(x, y);
            if (cell == EnumObject::None) continue;
            // The grid may be larger than the board, so its own size is no proof that a cell fits.
            if (!ObjectsMatrixMap::Contains(x, y)) {
                engine::Log::Error(where + ": the " + std::string(EnumObjectName(cell)) + " at (" + std::to_string(x) +
                                   ", " + std::to_string(y) + ") lies outside the 22 x 45 board; left out");
                allOnBoard = false;
                continue;
            }
            list.emplace_back(cell, x, y);
        }
    }
    return list;
}
}  // namespace

std::vector<TUVObjectMapInfo> TUVMapMatrixLevelSystem::GetObjectInfoList(const MapData& mapData) {
    bool allOnBoard = true;
    // The flag is dropped here; an object left out shows only in the log.
    return ConvertMatrix(mapData, "GetObjectInfoList", allOnBoard);
}

bool TUVMapMatrixLevelSystem::SaveToMapMatrixStoreSystem() {
    bool allOnBoard = true;
    // Replaces the store in memory only; writing a file is a separate call. On a false result the
    // store still holds all objects that fit.
    MapMatrixStoreSystem.MapMatrixInfoList = {};
    for (std::size_t i = 0; i < MapDatas.size(); ++i) {
        TUVMapMatrixInfo info;
        info.ObjectInfoList = ConvertMatrix(MapDatas[i], At("MapDatas", i), allOnBoard);
        MapMatrixStoreSystem.MapMatrixInfoList.push_back(std::move(info));
    }
    return allOnBoard;
}

bool TUVMapMatrixLevelSystem::ExtendMapData() {
    constexpr int kOldWidth = 22, kOldHeight = 17, kShift = 14;
    bool all = true;
    for (std::size_t i = 0; i < MapDatas.size(); ++i) {
        EnumObjectGrid& matrix = MapDatas[i].MapMatrix;
        // This is a minimum, not an exact size: columns from 22 and rows from 17 on are not
        // copied. A layout already widened is not recognised, so run this once per layout; a
        // second run would move the rows again.
        if (matrix.Width() < kOldWidth || matrix.Height() < kOldHeight) {
            engine::Log::Error("ExtendMapData: " + At("MapDatas", i) + " is " + std::to_string(matrix.Width()) +
                               " x " + std::to_string(matrix.Height()) +
                               "; a layout to widen needs at least 22 columns and 17 rows; left as it is");
            all = false;
            continue;
        }
        EnumObjectGrid widened(MapData::Width, MapData::Height);
        // Old row 0 lands on row 14 and old row 16 on row 30; columns keep their place.
        for (int x = 0; x < kOldWidth; ++x)
            for (int y = 0; y < kOldHeight; ++y) widened.Set(x, y + kShift, matrix.Get(x, y));
        matrix = std::move(widened);
    }
    return all;
}
