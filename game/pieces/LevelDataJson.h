#pragma once
// What the level data assets share in their JSON forms: the reader that logs
// every problem as "ORIGIN: FIELD: message" (fields read through the engine's
// JsonFields), the stored text layout, and loading a resource into an asset.
// Used by the level store, the hint table and the object table only.
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/GridModel.h"
#include "platform/JsonFields.h"
#include "platform/Resources.h"

namespace level_data_json {

// A text as JSON writes it, in double quotes.
std::string Quoted(std::string_view text);
// "path[index]".
std::string At(const std::string& path, std::size_t index);
// "path.key", or "key" at the top level.
std::string Field(const std::string& path, const std::string& key);

// Reads one asset, logging each problem as "ORIGIN: FIELD: message".
class Reader {
public:
    explicit Reader(std::string origin) : _origin(std::move(origin)) {}

    bool ok() const { return _ok; }
    void Error(const std::string& field, const std::string& message);

    // The fields of the object at `path`; their problems are logged as this reader's.
    engine::JsonFields Fields(const nlohmann::json& object, const std::string& path);
    // A warning for every field of `fields` that was never read.
    void WarnUnknown(const engine::JsonFields& fields, const std::string& path);

    // An object at `path`, or an error.
    bool ExpectObject(const nlohmann::json& value, const std::string& path);
    // The required array field `key`, or null with an error.
    const nlohmann::json* ArrayMember(engine::JsonFields& fields, const std::string& path, const char* key);
    // A text field. Absent and optional: `fallback`. Required texts must not be empty.
    std::optional<std::string> String(engine::JsonFields& fields, const std::string& path, const char* key,
                                      bool required, const std::string& fallback = {});
    // A required integer field within [low, high], `range` naming the range.
    std::optional<int> Int(engine::JsonFields& fields, const char* key, engine::IntRange range);
    // A cell kind given by name (None refused: it never occupies a stored cell).
    std::optional<EnumObject> Kind(const nlohmann::json& value, const std::string& field);
    // A move given by name: a direction only.
    std::optional<EnumInput> Move(const nlohmann::json& value, const std::string& field);

private:
    std::string _origin;
    bool _ok = true;
};

// The top-level object with its one list member, or null (logged).
const nlohmann::json* TopList(Reader& reader, const nlohmann::json& document, const char* key);

// JSON text in the stored layout: a container that holds no container stays on
// one line; any other is spread one element per line, indented by two spaces.
std::string JsonText(const nlohmann::json& value);

// Writes the whole text or nothing (through a temporary file and a rename).
bool WriteTextFile(const std::filesystem::path& file, const std::string& text);

// Loads a JSON resource and hands it to an asset's FromJson. A resource that
// cannot be read leaves the asset empty.
template <class Asset>
bool LoadAsset(Asset& asset, const std::string& name) {
    nlohmann::json document;
    if (!engine::Resources::LoadJson(name, document)) {
        asset = Asset();
        return false;
    }
    return asset.FromJson(document, name);
}

}  // namespace level_data_json
