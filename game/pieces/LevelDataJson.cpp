/*
 * Shared JSON reading and writing for the level data assets. Reader's methods check one value at a
 * time, log a problem with the path of the field, and return null or nullopt so that the caller
 * can skip that record and go on; the first error turns ok() false for good. Unknown fields are
 * only warned about and do not affect ok(). On the way out, JsonText lays out a document and
 * WriteTextFile stores it.
 */
#include "game/pieces/LevelDataJson.h"


#include "game/pieces/LevelData.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace level_data_json {
using nlohmann::json;

// Going through a JSON string escapes quotes and control characters, so odd input stays on one log
// line.
std::string Quoted(std::string_view text) { return json(std::string(text)).dump(); }

std::string At(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

std::string Field(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

// ---- Reader ----

void Reader::Error(const std::string& field, const std::string& message) {
    engine::Log::Error(_origin + ": " + field + ": " + message);
    _ok = false;
}

// The callback holds this reader by pointer, so the returned fields must not outlive it; the path
// is captured by copy because callers may pass a temporary. Problems found by JsonFields thus also
// turn ok() false.
engine::JsonFields Reader::Fields(const json& object, const std::string& path) {
    return engine::JsonFields(object, [this, path](const std::string& name, const std::string& problem) {
        Error(Field(path, name), problem);
    });
}

// Call it after all the reads of an object, or fields that are still to be read are reported as
// unknown.
void Reader::WarnUnknown(const engine::JsonFields& fields, const std::string& path) {
    for (const std::string& key : fields.Unknown())
        engine::Log::Warning(_origin + ": " + Field(path, key) + ": unknown field, ignored");
}

bool Reader::ExpectObject(const json& value, const std::string& path) {
    if (value.is_object()) return true;
    Error(path, std::string("expected an object, found ") + value.type_name());
    return false;
}

const json* Reader::ArrayMember(engine::JsonFields& fields, const std::string& path, const char* key) {
    // A missing field is reported through the callback set up in Fields, so no second message is
    // logged here. Past this check the field exists, and value can be dereferenced.
    if (!fields.Required(key)) return nullptr;
    const json* value = fields.Get(key);
    if (!value->is_array()) {
        Error(Field(path, key), std::string("expected an array, found ") + value->type_name());
        return nullptr;
    }
    return value;
}

// Gives nullopt for a missing required text, a failed read or an empty required text. An optional
// text may be present and empty, and is then returned as it is, without the fallback.
std::optional<std::string> Reader::String(engine::JsonFields& fields, const std::string& path, const char* key,
                                          bool required, const std::string& fallback) {
    if (!fields.Has(key)) {
        if (required) fields.Required(key);  // reports it missing
        return required ? std::nullopt : std::optional<std::string>(fallback);
    }
    std::string text;
    if (!fields.Read(key, text)) return std::nullopt;
    if (required && text.empty()) {
        Error(Field(path, key), "must not be empty");
        return std::nullopt;
    }
    return text;
}

// Takes no path because its errors are raised by the fields object, whose callback already knows
// where it is.
std::optional<int> Reader::Int(engine::JsonFields& fields, const char* key, engine::IntRange range) {
    int value = 0;
    if (!fields.Required(key) || !fields.Read(key, value, range)) return std::nullopt;
    return value;
}

std::optional<EnumObject> Reader::Kind(const json& value, const std::string& field) {
    if (!value.is_string()) {
        Error(field, std::string("expected the name of a kind of cell, found ") + value.type_name());
        return std::nullopt;
    }
    const auto kind = EnumObjectFromName(value.get<std::string>());
    if (!kind || *kind == EnumObject::None) {
        std::string kinds;
        // The list in the message is built from the enumeration and relies on Worm and Thorn being
        // the first and last kinds after None; it reads "Worm, Apple, Earth, Rock, Gate, Thorn".
        for (int i = int(EnumObject::Worm); i <= int(EnumObject::Thorn); ++i)
            kinds += (kinds.empty() ? "" : ", ") + std::string(EnumObjectName(EnumObject(i)));
        Error(field, Quoted(value.get<std::string>()) + " is not a kind of cell (" + kinds + ")");
        return std::nullopt;
    }
    return kind;
}

std::optional<EnumInput> Reader::Move(const json& value, const std::string& field) {
    if (!value.is_string()) {
        Error(field, std::string("expected the name of a move, found ") + value.type_name());
        return std::nullopt;
    }
    const auto input = EnumInputFromName(value.get<std::string>());
    // None and Full are valid enumeration names, so the lookup accepts them and they have to be
    // refused here.
    if (!input || *input == EnumInput::None || *input == EnumInput::Full) {
        Error(field, Quoted(value.get<std::string>()) + " is not a move (Up, Down, Left, Right)");
        return std::nullopt;
    }
    return input;
}

// The returned pointer refers into the document, so the document must stay alive and unchanged
// while the list is in use.
const json* TopList(Reader& reader, const json& document, const char* key) {
    if (!reader.ExpectObject(document, "(top level)")) return nullptr;
    engine::JsonFields fields = reader.Fields(document, "");
    const json* list = reader.ArrayMember(fields, "", key);
    reader.WarnUnknown(fields, "");
    return list;
}

// ---- Writing ----

namespace {
// Looks at direct elements only, which is enough: a deeper container can only sit inside a direct
// one. For an object the loop visits the values, not the keys.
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
    // A hint entry {"InputList": ["Up", "Left"]} holds an array and is spread, while the moves
    // inside it stay on one line.
    const bool spread = HasContainer(value);
    // Elements sit one level deeper than their brackets: at depth 1 they are indented by four
    // spaces and the closing bracket by two.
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

}  // namespace

std::string JsonText(const json& value) {
    std::string out;
    WriteJson(out, value, 0);
    // The final newline is added here, not in WriteJson, because that function calls itself for
    // each nested value.
    out += '\n';
    return out;
}

// Writes the whole text or nothing. Content files are readable by everyone.
bool WriteTextFile(const std::filesystem::path& file, const std::string& text) {
    engine::AtomicWriteOptions options;
    options.mode = 0644;
    std::string problem;
    // On failure the writer's own message in problem is logged, and the caller learns only that
    // nothing was saved.
    if (engine::WriteFileAtomically(file, text, problem, options)) return true;
    engine::Log::Error(problem);
    return false;
}

}  // namespace level_data_json
