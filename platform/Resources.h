#pragma once
// Authored content by name, from the content folder: JSON data assets and
// text. "Objects/Worm" names content/Objects/Worm.json.
#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "platform/Handle.h"

namespace engine {

class Component;

class Resources {
public:
    // The file a name stands for, or empty when there is none (a warning names it
    // unless `quiet`). Names are relative to the content folder and may not leave it.
    static std::filesystem::path Find(const std::string& name, const std::string& extension, bool quiet = false);

    // Loads a JSON asset. On a missing file: a warning naming it. On malformed
    // text: an error naming the resource, the line and the column. Both return false.
    static bool LoadJson(const std::string& name, nlohmann::json& out);
    // Parses JSON text that came from `origin` (a resource or file name for messages).
    static bool ParseJson(const std::string& text, const std::string& origin, nlohmann::json& out);
    static std::optional<std::string> LoadText(const std::string& name);

    // Reads and parses on the shared thread pool; `done` runs on the main
    // thread (through the main-thread queue) with the result, or null on
    // failure, if `owner` still exists then: a component destroyed in the
    // meantime never hears of the load. An empty owner is refused with a warning.
    static void LoadJsonAsync(const std::string& name, Handle<Component> owner,
                              std::function<void(const nlohmann::json*)> done);

    static std::optional<std::string> ReadFile(const std::filesystem::path& file);
};

}  // namespace engine
