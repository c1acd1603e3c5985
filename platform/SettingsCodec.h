#pragma once
// The text of the settings file: one JSON object that maps each key to an
// entry {"type": "int" | "float" | "string", "value": ...}.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using SettingValue = std::variant<int, float, std::string>;
using SettingValues = std::map<std::string, SettingValue>;

struct DecodedSettings {
    std::optional<std::string> unreadable;  // why the text as a whole holds no settings
    SettingValues values;                   // every entry that could be read
    std::vector<std::string> dropped;       // the others, each as "Key" (why)
};

// Never throws: an entry that cannot be read (an unknown type, a value of the
// wrong kind or out of its type's range) drops only that entry.
DecodedSettings DecodeSettings(const std::string& text);

// Values whose keys and texts are UTF-8 and whose floats are finite (what the
// store accepts) encode into text that DecodeSettings reads back the same.
std::string EncodeSettings(const SettingValues& values);

// The byte at which `text` stops being UTF-8 (as the JSON writer checks it), if it does.
std::optional<std::size_t> FirstNonUtf8Byte(std::string_view text);

}  // namespace engine
