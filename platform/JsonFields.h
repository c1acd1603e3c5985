#pragma once
// Typed fields of a JSON object read from a content file, with one message for
// each field that is of the wrong type or out of range. Every content reader
// (templates, the level store, the hint and object tables, the sound table)
// reads its fields through this, so that a bad value is always the same clear
// error and never an exception or a silently wrapped number.
//
//     JsonFields fields(record, [&](const std::string& field, const std::string& problem) {
//         Log::Error(origin + ": " + field + ": " + problem);   // "x: 25 is outside the board (0 to 21)"
//     });
//     int x = 0;
//     if (fields.Required("x") && fields.Read("x", x, {0, 21, "the board"})) ...
//     for (const auto& key : fields.Unknown()) ...
#include <climits>
#include <functional>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The limits of an integer field; `what` names the range in messages ("the
// board": "25 is outside the board (0 to 21)").
struct IntRange {
    long long low = INT_MIN;
    long long high = INT_MAX;
    const char* what = nullptr;
};

// What a value is, for messages: a number as written ("3.5", "1e+300"), any
// other value by its type ("string", "array", "object", "boolean", "null").
std::string JsonFound(const nlohmann::json& value);

// Conversions of one value. Each answers the value, or nothing with `problem`
// set to a phrase that follows the field's name ("expected an integer, found 3.5").
std::optional<bool> JsonBool(const nlohmann::json& value, std::string& problem);
std::optional<int> JsonInt(const nlohmann::json& value, IntRange range, std::string& problem);
// Any finite number that a float holds.
std::optional<float> JsonFloat(const nlohmann::json& value, std::string& problem);
std::optional<std::string> JsonString(const nlohmann::json& value, std::string& problem);

class JsonFields {
public:
    // Receives the field's name and the problem.
    using Report = std::function<void(const std::string& field, const std::string& problem)>;

    // `object` that is not a JSON object reads as one without fields.
    JsonFields(const nlohmann::json& object, Report report);

    bool Has(const char* name) const;
    // The raw value, or null when absent. Marks the field as read.
    const nlohmann::json* Get(const char* name);
    // True when present; a missing field is reported ("missing").
    bool Required(const char* name);

    // Each Read answers whether it set `out`: false when the field is absent,
    // or present but bad (reported, `out` left as it was).
    bool Read(const char* name, bool& out);
    bool Read(const char* name, int& out, IntRange range = {});
    bool Read(const char* name, float& out);
    bool Read(const char* name, std::string& out);
    bool Read(const char* name, std::vector<std::string>& out);
    bool Read(const char* name, std::vector<float>& out);

    // Reports a problem with the field.
    void Fail(const std::string& name, const std::string& problem);
    // False once any problem was reported.
    bool Ok() const { return _ok; }
    // Fields present but never read, in the object's order, except those in `ignored`.
    std::vector<std::string> Unknown(std::initializer_list<const char*> ignored = {}) const;

private:
    const nlohmann::json& _object;
    Report _report;
    std::vector<std::string> _read;
    bool _ok = true;
};

}  // namespace engine
