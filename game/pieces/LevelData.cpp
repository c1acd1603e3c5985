#include "game/pieces/LevelData.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Resources.h"

using nlohmann::json;

// ---- Enumeration names ----

namespace {
constexpr std::array<std::string_view, 7> kObjectNames = {"None", "Worm", "Apple", "Earth", "Rock", "Gate", "Thorn"};
constexpr std::array<std::string_view, 6> kInputNames = {"None", "Up", "Down", "Left", "Right", "Full"};

template <std::size_t N>
std::string NameList(const std::array<std::string_view, N>& names, std::size_t from = 0) {
    std::string list;
    for (std::size_t i = from; i < N; ++i) {
        if (!list.empty()) list += ", ";
        list += names[i];
    }
    return list;
}
}  // namespace

std::string_view EnumObjectName(EnumObject value) {
    const auto i = std::size_t(value);
    return i < kObjectNames.size() ? kObjectNames[i] : "?";
}

std::optional<EnumObject> EnumObjectFromName(std::string_view name) {
    for (std::size_t i = 0; i < kObjectNames.size(); ++i)
        if (kObjectNames[i] == name) return EnumObject(i);
    return std::nullopt;
}

std::string_view EnumInputName(EnumInput value) {
    const auto i = std::size_t(value);
    return i < kInputNames.size() ? kInputNames[i] : "?";
}

std::optional<EnumInput> EnumInputFromName(std::string_view name) {
    for (std::size_t i = 0; i < kInputNames.size(); ++i)
        if (kInputNames[i] == name) return EnumInput(i);
    return std::nullopt;
}

// ---- JSON reading and writing helpers ----

namespace {

std::string Quoted(std::string_view text) { return json(std::string(text)).dump(); }

std::string At(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

// "path.key", or "key" at the top level.
std::string Field(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }

// Reads one asset, logging each problem as "ORIGIN: FIELD: message".
class Reader {
public:
    explicit Reader(const std::string& origin) : _origin(origin) {}

    bool ok() const { return _ok; }

    void Error(const std::string& field, const std::string& message) {
        engine::Log::Error(_origin + ": " + field + ": " + message);
        _ok = false;
    }

    // A warning for every key of `object` that the format does not know.
    void WarnUnknownKeys(const json& object, const std::string& path, std::initializer_list<const char*> known) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool found = false;
            for (const char* k : known) found = found || it.key() == k;
            if (!found)
                engine::Log::Warning(_origin + ": " + Field(path, it.key().c_str()) + ": unknown field, ignored");
        }
    }

    // The member `key` of `object`, which must be an object; null when absent (an
    // error when required).
    const json* Member(const json& object, const std::string& path, const char* key, bool required) {
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Error(Field(path, key), "missing");
            return nullptr;
        }
        return &*it;
    }

    // An object at `path`, or an error.
    bool ExpectObject(const json& value, const std::string& path) {
        if (value.is_object()) return true;
        Error(path, std::string("expected an object, found ") + value.type_name());
        return false;
    }

    // The array member `key`, or null with an error.
    const json* ArrayMember(const json& object, const std::string& path, const char* key) {
        const json* value = Member(object, path, key, true);
        if (value && !value->is_array()) {
            Error(Field(path, key), std::string("expected an array, found ") + value->type_name());
            return nullptr;
        }
        return value;
    }

    // A string member. Absent and optional: `fallback`. Required strings must not be empty.
    std::optional<std::string> String(const json& object, const std::string& path, const char* key, bool required,
                                      const std::string& fallback = {}) {
        const json* value = Member(object, path, key, required);
        if (!value) return required ? std::nullopt : std::optional<std::string>(fallback);
        if (!value->is_string()) {
            Error(Field(path, key), std::string("expected a string, found ") + value->type_name());
            return std::nullopt;
        }
        std::string text = value->get<std::string>();
        if (required && text.empty()) {
            Error(Field(path, key), "must not be empty");
            return std::nullopt;
        }
        return text;
    }

    // An integer member within [low, high].
    std::optional<int> Int(const json& object, const std::string& path, const char* key, int low, int high) {
        const json* value = Member(object, path, key, true);
        if (!value) return std::nullopt;
        const std::string field = Field(path, key);
        if (!value->is_number_integer()) {
            Error(field, std::string("expected an integer, found ") + (value->is_number() ? value->dump() : value->type_name()));
            return std::nullopt;
        }
        // low and high are small and low is not negative: compare in 64 bits.
        const bool inRange = value->is_number_unsigned()
                                 ? value->get<std::uint64_t>() >= std::uint64_t(low) &&
                                       value->get<std::uint64_t>() <= std::uint64_t(high)
                                 : value->get<std::int64_t>() >= low && value->get<std::int64_t>() <= high;
        if (!inRange) {
            Error(field, value->dump() + " is outside the board (" + std::to_string(low) + " to " +
                             std::to_string(high) + ")");
            return std::nullopt;
        }
        return int(value->get<std::int64_t>());
    }

    // A cell kind given by name (None refused: it never occupies a stored cell).
    std::optional<EnumObject> Kind(const json& value, const std::string& field) {
        if (!value.is_string()) {
            Error(field, std::string("expected the name of a kind of cell, found ") + value.type_name());
            return std::nullopt;
        }
        const auto kind = EnumObjectFromName(value.get<std::string>());
        if (!kind || *kind == EnumObject::None) {
            Error(field, Quoted(value.get<std::string>()) + " is not a kind of cell (" + NameList(kObjectNames, 1) + ")");
            return std::nullopt;
        }
        return kind;
    }

    // A move given by name: a direction only.
    std::optional<EnumInput> Move(const json& value, const std::string& field) {
        if (!value.is_string()) {
            Error(field, std::string("expected the name of a move, found ") + value.type_name());
            return std::nullopt;
        }
        const auto input = EnumInputFromName(value.get<std::string>());
        if (!input || *input == EnumInput::None || *input == EnumInput::Full) {
            Error(field, Quoted(value.get<std::string>()) + " is not a move (Up, Down, Left, Right)");
            return std::nullopt;
        }
        return input;
    }

private:
    std::string _origin;
    bool _ok = true;
};

// The top-level object with its one list member, or null (logged).
const json* TopList(Reader& reader, const json& document, const char* key) {
    if (!reader.ExpectObject(document, "(top level)")) return nullptr;
    reader.WarnUnknownKeys(document, "", {key});
    return reader.ArrayMember(document, "", key) ? &document.at(key) : nullptr;
}

bool HasContainer(const json& value) {
    for (const auto& element : value)
        if (element.is_structured()) return true;
    return false;
}

// JSON text in the stored layout: a container that holds no container stays on
// one line; any other is spread one element per line, indented by two spaces.
void WriteJson(std::string& out, const json& value, int depth) {
    if (!value.is_structured()) {
        out += value.dump();
        return;
    }
    const bool isObject = value.is_object();
    const char open = isObject ? '{' : '[';
    const char close = isObject ? '}' : ']';
    if (value.empty()) {
        out += open;
        out += close;
        return;
    }
    const bool spread = HasContainer(value);
    const std::string indent(std::size_t(depth + 1) * 2, ' ');
    out += open;
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ',';
        if (spread) {
            out += '\n';
            out += indent;
        } else if (!first) {
            out += ' ';
        }
        first = false;
        if (isObject) {
            out += json(it.key()).dump();
            out += ": ";
        }
        WriteJson(out, *it, depth + 1);
    }
    if (spread) {
        out += '\n';
        out += std::string(std::size_t(depth) * 2, ' ');
    }
    out += close;
}

std::string JsonText(const json& value) {
    std::string out;
    WriteJson(out, value, 0);
    out += '\n';
    return out;
}

// Writes the whole text or nothing. Content files are readable by everyone.
bool WriteTextFile(const std::filesystem::path& file, const std::string& text) {
    engine::AtomicWriteOptions options;
    options.mode = 0644;
    std::string problem;
    if (engine::WriteFileAtomically(file, text, problem, options)) return true;
    engine::Log::Error(problem);
    return false;
}

// Loads a JSON resource and hands it to an asset's FromJson. A resource that
// cannot be read leaves the asset empty.
template <class Asset>
bool LoadAsset(Asset& asset, const std::string& name) {
    json document;
    if (!engine::Resources::LoadJson(name, document)) {
        asset = Asset();
        return false;
    }
    return asset.FromJson(document, name);
}

}  // namespace

// ---- EnumObjectGrid ----

EnumObjectGrid::EnumObjectGrid(int width, int height)
    : _width(width > 0 ? width : 0),
      _height(height > 0 ? height : 0),
      _cells(std::size_t(_width) * std::size_t(_height), EnumObject::None) {}

bool EnumObjectGrid::Set(int x, int y, EnumObject value) {
    if (!Contains(x, y)) return false;
    _cells[Index(x, y)] = value;
    return true;
}

EnumObjectGrid EnumObjectGrid::FromBoard(const ObjectsMatrixMap& board) {
    EnumObjectGrid grid(ObjectsMatrixMap::Width, ObjectsMatrixMap::Height);
    for (int x = 0; x < grid._width; ++x)
        for (int y = 0; y < grid._height; ++y) grid.Set(x, y, board.Get(x, y));
    return grid;
}

ObjectsMatrixMap EnumObjectGrid::ToBoard() const {
    ObjectsMatrixMap board;
    for (int x = 0; x < _width; ++x)
        for (int y = 0; y < _height; ++y) board.Set(x, y, Get(x, y));
    return board;
}

// ---- Level store ----

bool TUVMapMatrixStoreSystem::LoadFromResource(const std::string& name) { return LoadAsset(*this, name); }

bool TUVMapMatrixStoreSystem::FromJson(const json& document, const std::string& origin) {
    MapMatrixInfoList.clear();
    Reader reader(origin);
    const json* levels = TopList(reader, document, "MapMatrixInfoList");
    if (!levels) return false;
    for (std::size_t level = 0; level < levels->size(); ++level) {
        const json& entry = (*levels)[level];
        const std::string levelPath = At("MapMatrixInfoList", level);
        TUVMapMatrixInfo& info = MapMatrixInfoList.emplace_back();  // the level keeps its number even when bad
        if (!reader.ExpectObject(entry, levelPath)) continue;
        reader.WarnUnknownKeys(entry, levelPath, {"ObjectInfoList"});
        const json* records = reader.ArrayMember(entry, levelPath, "ObjectInfoList");
        if (!records) continue;
        for (std::size_t i = 0; i < records->size(); ++i) {
            const json& record = (*records)[i];
            const std::string path = At(levelPath + ".ObjectInfoList", i);
            if (!reader.ExpectObject(record, path)) continue;
            reader.WarnUnknownKeys(record, path, {"Object", "x", "y"});
            const json* object = reader.Member(record, path, "Object", true);
            std::optional<EnumObject> kind;
            if (object) kind = reader.Kind(*object, path + ".Object");
            const auto x = reader.Int(record, path, "x", 0, ObjectsMatrixMap::Width - 1);
            const auto y = reader.Int(record, path, "y", 0, ObjectsMatrixMap::Height - 1);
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
    for (int x = 0; x < matrix.Width(); ++x) {
        for (int y = 0; y < matrix.Height(); ++y) {
            const EnumObject cell = matrix.Get(x, y);
            if (cell == EnumObject::None) continue;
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
    return ConvertMatrix(mapData, "GetObjectInfoList", allOnBoard);
}

bool TUVMapMatrixLevelSystem::SaveToMapMatrixStoreSystem() {
    bool allOnBoard = true;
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
        if (matrix.Width() < kOldWidth || matrix.Height() < kOldHeight) {
            engine::Log::Error("ExtendMapData: " + At("MapDatas", i) + " is " + std::to_string(matrix.Width()) +
                               " x " + std::to_string(matrix.Height()) +
                               "; a layout to widen needs at least 22 columns and 17 rows; left as it is");
            all = false;
            continue;
        }
        EnumObjectGrid widened(MapData::Width, MapData::Height);
        for (int x = 0; x < kOldWidth; ++x)
            for (int y = 0; y < kOldHeight; ++y) widened.Set(x, y + kShift, matrix.Get(x, y));
        matrix = std::move(widened);
    }
    return all;
}

// ---- Hint table ----

bool TUVHintInfoSystem::LoadFromResource(const std::string& name) { return LoadAsset(*this, name); }

bool TUVHintInfoSystem::FromJson(const json& document, const std::string& origin) {
    HintInfos.clear();
    Reader reader(origin);
    const json* hints = TopList(reader, document, "HintInfos");
    if (!hints) return false;
    for (std::size_t level = 0; level < hints->size(); ++level) {
        const json& entry = (*hints)[level];
        const std::string path = At("HintInfos", level);
        HintInfo& hint = HintInfos.emplace_back();  // the level keeps its number even when bad
        if (!reader.ExpectObject(entry, path)) continue;
        reader.WarnUnknownKeys(entry, path, {"InputList"});
        const json* moves = reader.ArrayMember(entry, path, "InputList");
        if (!moves) continue;
        bool whole = true;
        for (std::size_t i = 0; i < moves->size(); ++i) {
            const auto input = reader.Move((*moves)[i], At(path + ".InputList", i));
            if (input)
                hint.InputList.push_back(*input);
            else
                whole = false;
        }
        if (!whole) hint.InputList.clear();  // a shortened solution would mislead: none at all
    }
    return reader.ok();
}

json TUVHintInfoSystem::ToJson() const {
    json hints = json::array();
    for (const HintInfo& hint : HintInfos) {
        json moves = json::array();
        for (EnumInput input : hint.InputList) moves.push_back(EnumInputName(input));
        hints.push_back({{"InputList", std::move(moves)}});
    }
    return {{"HintInfos", std::move(hints)}};
}

std::string TUVHintInfoSystem::ToJsonText() const { return JsonText(ToJson()); }

bool TUVHintInfoSystem::SaveToFile(const std::filesystem::path& file) const { return WriteTextFile(file, ToJsonText()); }

// ---- Object table ----

bool TUVObjectSystem::CreateHashTable() const {
    _table.clear();
    bool ok = true;
    auto add = [&](Key key, std::size_t row, const std::string& what) {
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
        if (info.Type != EnumObject::Earth && info.Type != EnumObject::Thorn)
            add(Key(info.Type), row, "the kind " + std::string(EnumObjectName(info.Type)));
    }
    return ok;
}

const TUVObjectInfo* TUVObjectSystem::Find(const Key& key) const {
    if (_table.empty()) CreateHashTable();
    auto it = _table.find(key);
    if (it == _table.end() || it->second >= ObjectInfos.size()) {
        const std::string what = std::holds_alternative<EnumObject>(key)
                                     ? "the kind " + std::string(EnumObjectName(std::get<EnumObject>(key)))
                                     : "the name " + Quoted(std::get<std::string>(key));
        engine::Log::Warning(Origin + ": no row for " + what);
        return nullptr;
    }
    return &ObjectInfos[it->second];
}

std::string TUVObjectSystem::GetObjectAddress(EnumObject enumObject) const {
    const TUVObjectInfo* info = Find(Key(enumObject));
    return info ? info->Address : std::string();
}

std::string TUVObjectSystem::GetObjectAddress(std::string_view name) const {
    const TUVObjectInfo* info = Find(Key(std::string(name)));
    return info ? info->Address : std::string();
}

const TUVObjectInfo* TUVObjectSystem::GetCardInfo(std::string_view name) const { return Find(Key(std::string(name))); }

bool TUVObjectSystem::LoadFromResource(const std::string& name) {
    const bool ok = LoadAsset(*this, name);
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
        reader.WarnUnknownKeys(row, path, {"Name", "Type", "Describe", "Sprite", "Address"});
        TUVObjectInfo info;
        const auto name = reader.String(row, path, "Name", true);
        const json* type = reader.Member(row, path, "Type", true);
        const auto kind = type ? reader.Kind(*type, path + ".Type") : std::nullopt;
        const auto describe = reader.String(row, path, "Describe", false);
        const auto sprite = reader.String(row, path, "Sprite", false);
        const auto address = reader.String(row, path, "Address", true);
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
