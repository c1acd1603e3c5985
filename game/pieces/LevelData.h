#pragma once
// The authored data a level is built from: the level store (each level's list of
// occupied cells), the authoring form of the levels (one matrix per level) with
// its conversion into the store, the hint table (each level's solution moves) and
// the object table (which template serves a kind of cell or an object name).
//
// Each data asset is stored as JSON under content/Data/ (content/Data/README.md
// describes the formats). Loading never throws: every problem is logged as an
// error naming the asset and the field (fields are read through the engine's
// JsonFields, as templates read theirs), bad records are left out, and the load
// answers false.
//
// The code follows the assets: LevelData.cpp (enumeration names, the grid),
// LevelStore.cpp (the store and the authoring form), HintTable.cpp,
// ObjectTable.cpp, and LevelDataJson.h/.cpp (their shared JSON reading and
// writing).
#include <cstddef>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "game/core/GridModel.h"

// ---- Names of the enumerations, as the data files write them ----

// "None", "Worm", "Apple", "Earth", "Rock", "Gate", "Thorn"; "?" for a value outside the enumeration.
std::string_view EnumObjectName(EnumObject value);
// The kind with that exact name, or nothing.
std::optional<EnumObject> EnumObjectFromName(std::string_view name);
// "None", "Up", "Down", "Left", "Right", "Full"; "?" for a value outside the enumeration.
std::string_view EnumInputName(EnumInput value);
std::optional<EnumInput> EnumInputFromName(std::string_view name);

// ---- A resizable two-dimensional array of cells ----

// Indexed [x, y] like the board. The authoring form uses it because legacy layouts
// are 22 x 17; the board itself is always 22 x 45 (ObjectsMatrixMap).
class EnumObjectGrid {
public:
    // An empty 0 x 0 grid.
    EnumObjectGrid() = default;
    // A width x height grid of None (negative sizes count as 0).
    EnumObjectGrid(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Contains(int x, int y) const { return x >= 0 && x < _width && y >= 0 && y < _height; }
    // A cell outside the grid reads None.
    EnumObject Get(int x, int y) const { return Contains(x, y) ? _cells[Index(x, y)] : EnumObject::None; }
    // A cell outside the grid is left alone and false is answered.
    bool Set(int x, int y, EnumObject value);

    // The 22 x 45 grid of a board, and back. Cells of the grid outside the board
    // are not copied; board cells outside the grid stay None.
    static EnumObjectGrid FromBoard(const ObjectsMatrixMap& board);
    ObjectsMatrixMap ToBoard() const;

    bool operator==(const EnumObjectGrid&) const = default;

private:
    std::size_t Index(int x, int y) const { return std::size_t(x) * std::size_t(_height) + std::size_t(y); }

    int _width = 0;
    int _height = 0;
    std::vector<EnumObject> _cells;
};

// ---- Level records (run-time form) ----

// One occupied cell of a level.
struct TUVObjectMapInfo {
    EnumObject Object = EnumObject::None;  // never None in stored data
    int x = 0;                             // column, 0 to 21
    int y = 0;                             // row, 0 to 44

    TUVObjectMapInfo() = default;
    TUVObjectMapInfo(EnumObject Object, int x, int y) : Object(Object), x(x), y(y) {}

    bool operator==(const TUVObjectMapInfo&) const = default;
};

// One level: its occupied cells.
struct TUVMapMatrixInfo {
    std::vector<TUVObjectMapInfo> ObjectInfoList;

    bool operator==(const TUVMapMatrixInfo&) const = default;
};

// The level store: one entry per level, the index being the level number from 0.
class TUVMapMatrixStoreSystem {
public:
    static constexpr const char* ResourceName = "Data/MapMatrixStoreSystem";

    std::vector<TUVMapMatrixInfo> MapMatrixInfoList;

    // Reads the store from a resource. A record that names no kind (or None), or
    // a cell outside the 22 x 45 board, is logged and left out. False when the
    // resource is missing or malformed (the store is then empty), or anything
    // was left out.
    bool LoadFromResource(const std::string& name = ResourceName);
    // The same from JSON already read; `origin` names it in messages.
    bool FromJson(const nlohmann::json& json, const std::string& origin);
    nlohmann::json ToJson() const;
    // The JSON text as it is stored: one record per line.
    std::string ToJsonText() const;
    // Writes ToJsonText to a file (through a temporary file and a rename).
    bool SaveToFile(const std::filesystem::path& file) const;
};

// ---- Level matrices (authoring form) ----

struct MapData {
    static constexpr int Width = ObjectsMatrixMap::Width;
    static constexpr int Height = ObjectsMatrixMap::Height;

    // A fresh 22 x 45 matrix of None.
    EnumObjectGrid MapMatrix{Width, Height};
};

// The authoring component: one matrix per level, converted into the level store.
class TUVMapMatrixLevelSystem {
public:
    std::vector<MapData> MapDatas;                      // one per level, in level order
    TUVMapMatrixStoreSystem MapMatrixStoreSystem;       // what the conversion writes

    // The occupied cells of one matrix, column by column (x ascending, then y
    // ascending). A matrix larger than the board has its cells beyond the board
    // logged as errors and left out.
    static std::vector<TUVObjectMapInfo> GetObjectInfoList(const MapData& mapData);
    // Replaces the store's list with one entry per MapData, in order. False when
    // some cell was left out (see GetObjectInfoList).
    bool SaveToMapMatrixStoreSystem();
    // Widens every 22 x 17 layout to 22 x 45: cell [x, y] moves to [x, y + 14]
    // (rows 14 to 30), everything else None. Only columns 0 to 21 and rows 0 to 16
    // are kept, so a 22 x 45 matrix keeps its rows 0 to 16, moved to 14 to 30. A
    // matrix with fewer than 22 columns or 17 rows is logged as an error and left
    // as it is; the others are still widened. False when any matrix was left.
    bool ExtendMapData();
};

// ---- Hint records ----

struct HintInfo {
    // The level's solution as direction moves (Up, Down, Left, Right) in playing order.
    std::vector<EnumInput> InputList;

    bool operator==(const HintInfo&) const = default;
};

// The hint table: one entry per level, the index being the level number.
class TUVHintInfoSystem {
public:
    static constexpr const char* ResourceName = "Data/HintInfoSystem";

    std::vector<HintInfo> HintInfos;

    // A move that is not a direction (None, Full, an unknown name) is logged and
    // the whole hint of that level is left empty, never shortened. False when the
    // resource is missing or malformed, or any hint was dropped.
    bool LoadFromResource(const std::string& name = ResourceName);
    bool FromJson(const nlohmann::json& json, const std::string& origin);
    nlohmann::json ToJson() const;
    std::string ToJsonText() const;
    bool SaveToFile(const std::filesystem::path& file) const;
};

// ---- Object table ----

// One row of the object table.
struct TUVObjectInfo {
    std::string Name;                     // unique in the table
    EnumObject Type = EnumObject::None;   // the kind of cell the row serves
    std::string Describe;                 // for authors; the game does not read it
    std::string Sprite;                   // preview image name, for authors; the game does not read it
    std::string Address = "Objects/";     // resource name of the object template

    // The row's name, under its other title.
    const std::string& Title() const { return Name; }

    bool operator==(const TUVObjectInfo&) const = default;
};

class TUVObjectSystem {
public:
    static constexpr const char* ResourceName = "Data/ObjectSystem";

    // A key of the index: a row's name, or a row's kind.
    using Key = std::variant<std::string, EnumObject>;
    // Key -> position of the row in ObjectInfos.
    using Table = std::unordered_map<Key, std::size_t>;

    // The rows, in authored order. The index is built from them on the first
    // lookup and kept; after changing the rows, call CreateHashTable again.
    std::vector<TUVObjectInfo> ObjectInfos;

    // Builds the index afresh: for each row in order its name, and its kind unless
    // it is Earth or Thorn. A key that is already present is an error: it is
    // logged naming both rows, the first row keeps the key, and false is answered.
    bool CreateHashTable() const;

    // The Address of the row indexed by that kind / with that name. A key that is
    // not in the index gives an empty string and a warning naming it.
    std::string GetObjectAddress(EnumObject enumObject) const;
    std::string GetObjectAddress(std::string_view name) const;
    // The row with that name, or null (and a warning naming it).
    const TUVObjectInfo* GetCardInfo(std::string_view name) const;

    // The index as it stands (empty until the first lookup or CreateHashTable).
    const Table& ObjectInfoTable() const { return _table; }

    // A row without a name, kind or address, or with an unknown kind, is logged
    // and left out. Loading resets the index.
    bool LoadFromResource(const std::string& name = ResourceName);
    bool FromJson(const nlohmann::json& json, const std::string& origin);
    nlohmann::json ToJson() const;
    std::string ToJsonText() const;
    bool SaveToFile(const std::filesystem::path& file) const;

    // The name used in log lines (the resource it was loaded from).
    std::string Origin = ResourceName;

private:
    const TUVObjectInfo* Find(const Key& key) const;

    mutable Table _table;
};
