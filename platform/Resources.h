#pragma once
// Authored content by name, from the content folder: JSON data assets and
// text. "Objects/Worm" names content/Objects/Worm.json.
#include <cstddef>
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

    // Loads a JSON asset. On a missing file: a warning naming it. On a file that
    // cannot be read or is over kMaxContentBytes: an error naming it and why. On
    // malformed text (a number too large for a double too): an error naming the
    // resource, the line and the column. All return false.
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

    // The most a content file may hold: far beyond any level store, template or
    // picture the game ships, and small enough to read at once.
    static constexpr std::size_t kMaxContentBytes = 16u << 20;

    // The bytes of a file of at most `maxBytes` bytes; nothing when it cannot
    // be read or is larger, with the reason in `why` when given.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file,
                                               std::size_t maxBytes = kMaxContentBytes, std::string* why = nullptr);
};

}  // namespace engine
