/*
 * Turns the exchange's JSON into records and back. Parse checks the nesting, reads the document,
 * then validates field by field, stopping at the first problem with a message that names the
 * place. Each value is held as its own JSON text, so ToJson has to read that text again to put it
 * back as a value, and ValueText does the same to strip the quotes.
 */
#include "sdk/config/ConfigObject.h"

#include <cctype>
#include <string>

#include "platform/Resources.h"
#include "sdk/config/ConfigJson.h"

using nlohmann::json;

namespace {
// Compares in step until either text ends; both must end together, so "Name" matches "NAME" but
// not "Names".
bool SameKey(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

// The member of `object` whose key is `key` whatever its case (the first one
// in the object's order when several differ only by case).
const json* Member(const json& object, const char* key) {
    // The pointer returned leads into the object itself, so it is good only while the parsed
    // document lives.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (SameKey(it.key(), key)) return &it.value();
    return nullptr;
}
}  // namespace

bool ReceiveConfig::Parse(const std::string& text, const std::string& origin, ReceiveConfig& out, std::string& error) {
    // This has to come before the parse: the depth limit is meant to stop deep text from being
    // read at all.
    if (!config_json::NestsWithin(text, config_json::MaxNesting)) {
        error = origin + " nests arrays and objects deeper than " + std::to_string(config_json::MaxNesting) + " levels";
        return false;
    }
    json doc;
    if (!engine::Resources::ParseJson(text, origin, doc)) {
        error = origin + " is not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = origin + " is not a JSON object";
        return false;
    }
    // Everything is collected here and moved to the caller's record at the very end, so a refused
    // answer leaves that record as it was.
    ReceiveConfig result;
    if (const json* running = Member(doc, "RunningAbTesting"); running && !running->is_null()) {
        if (!running->is_string()) {
            error = origin + ": \"RunningAbTesting\" must be text";
            return false;
        }
        result.RunningAbTesting = running->get<std::string>();
    }
    if (const json* configs = Member(doc, "Configs"); configs && !configs->is_null()) {
        if (!configs->is_array()) {
            error = origin + ": \"Configs\" must be an array";
            return false;
        }
        for (size_t i = 0; i < configs->size(); ++i) {
            const json& entry = (*configs)[i];
            const std::string where = origin + ": \"Configs\"[" + std::to_string(i) + "]";
            if (!entry.is_object()) {
                error = where + " must be an object";
                return false;
            }
            ReceiveConfigObject object;
            const json* name = Member(entry, "Name");
            // Unlike the other fields, a name has no default: a missing or null one refuses the
            // whole answer, not just this entry.
            if (!name || !name->is_string()) {
                error = where + " needs \"Name\" as text";
                return false;
            }
            object.Name = name->get<std::string>();
            if (const json* value = Member(entry, "Value")) object.Value = config_json::Dump(*value);
            if (const json* ab = Member(entry, "AbTesting"); ab && !ab->is_null()) {
                if (!ab->is_boolean()) {
                    error = where + ": \"AbTesting\" must be true or false";
                    return false;
                }
                object.AbTesting = ab->get<bool>();
            }
            result.Configs.push_back(std::move(object));
        }
    }
    out = std::move(result);
    return true;
}

std::string ReceiveConfig::ToJson() const {
    json configs = json::array();
    for (const auto& c : Configs) {
        // A value whose text cannot be read goes out as null rather than failing the whole
        // document.
        configs.push_back(
            json{{"Name", c.Name}, {"Value", config_json::ValueOrNull<json>(c.Value)}, {"AbTesting", c.AbTesting}});
    }
    json doc = {{"RunningAbTesting", RunningAbTesting ? json(*RunningAbTesting) : json(nullptr)},
                {"Configs", configs}};
    return config_json::Dump(doc);
}

// The stored text "\"red\"" gives red and "3" gives 3, while text that is not JSON comes back
// unchanged.
std::string ConfigObject::ValueText() const {
    const json value = config_json::Read<json>(Value);
    if (value.is_discarded()) return Value;
    return value.is_string() ? value.get<std::string>() : config_json::Dump(value);
}
