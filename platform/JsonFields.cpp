/*
 * Reads typed values out of a JSON object and reports bad ones through a callback instead of
 * throwing. A Read overload passes a conversion such as JsonInt to ReadWith, which fetches the
 * value through Get, runs the conversion and either stores the result or hands the problem text to
 * Fail. Get also records the name asked for, and Unknown later lists the fields whose names were
 * not recorded, so it belongs after the reads. The object is held by reference and has to outlive
 * the JsonFields.
 */
#include "platform/JsonFields.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace engine {
using nlohmann::json;

namespace {
// Static because JsonFields keeps a reference to it when it is given something other than an
// object; a temporary would dangle.
const json& EmptyObject() {
    static const json empty = json::object();
    return empty;
}

// A number field shows the number found; any other names the type found.
std::string Expected(const char* what, const json& value) {
    return std::string("expected ") + what + ", found " + JsonFound(value);
}
// Names the type even for a number: 3 in a string field gives "expected a string, found number".
std::string ExpectedType(const char* what, const json& value) {
    return std::string("expected ") + what + ", found " + value.type_name();
}
}  // namespace

std::string JsonFound(const json& value) {
    if (value.is_number()) return value.dump();
    return value.type_name();
}

std::optional<bool> JsonBool(const json& value, std::string& problem) {
    if (value.is_boolean()) return value.get<bool>();
    problem = ExpectedType("true or false", value);
    return std::nullopt;
}

std::optional<int> JsonInt(const json& value, IntRange range, std::string& problem) {
    // A number written with a fraction is refused even when whole: 3.0 gives "expected an integer,
    // found 3.0".
    if (!value.is_number_integer()) {
        problem = Expected("an integer", value);
        return std::nullopt;
    }
    // Every value the field may take is an int.
    const long long low = std::max<long long>(range.low, INT_MIN), high = std::min<long long>(range.high, INT_MAX);
    // An unsigned value is compared as unsigned: it may lie past every signed one.
    const bool inRange = value.is_number_unsigned()
                             ? high >= 0 && value.get<std::uint64_t>() <= std::uint64_t(high) &&
                                   (low <= 0 || value.get<std::uint64_t>() >= std::uint64_t(low))
                             : value.get<std::int64_t>() >= low && value.get<std::int64_t>() <= high;
    // Why signedness matters: for a range of -5 to 5, 18446744073709551615 read as signed would be
    // -1 and pass; compared as unsigned it is greater than 5 and is refused.
    if (!inRange) {
        problem = value.dump() + " is outside " + (range.what ? std::string(range.what) + " (" : std::string()) +
                  std::to_string(low) + " to " + std::to_string(high) + (range.what ? ")" : "");
        return std::nullopt;
    }
    // Cannot wrap, since the limits were clamped to those of int above.
    return int(value.get<std::int64_t>());
}

std::optional<float> JsonFloat(const json& value, std::string& problem) {
    if (!value.is_number()) {
        problem = Expected("a number", value);
        return std::nullopt;
    }
    const double v = value.get<double>();
    // Checked before narrowing: 1e300 is finite as a double but lies beyond FLT_MAX, and
    // converting it to float would be undefined.
    if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX)) {
        problem = value.dump() + " is too large for a number here";
        return std::nullopt;
    }
    return float(v);
}

std::optional<std::string> JsonString(const json& value, std::string& problem) {
    if (value.is_string()) return value.get<std::string>();
    problem = ExpectedType("a string", value);
    return std::nullopt;
}

// ---------------------------------------------------------------- JsonFields

JsonFields::JsonFields(const json& object, Report report)
    : _object(object.is_object() ? object : EmptyObject()), _report(std::move(report)) {}

// Does not record the name, so a field that is only tested here still appears in Unknown.
bool JsonFields::Has(const char* name) const { return _object.contains(name); }

const json* JsonFields::Get(const char* name) {
    // Recorded even when the field is absent, which does no harm because Unknown walks the fields
    // present. The search keeps a name asked for twice, as by Required and then Read, from being
    // stored twice.
    if (std::find(_read.begin(), _read.end(), name) == _read.end()) _read.emplace_back(name);
    auto it = _object.find(name);
    return it == _object.end() ? nullptr : &*it;
}

bool JsonFields::Required(const char* name) {
    if (Get(name)) return true;
    Fail(name, "missing");
    return false;
}

// Marks the object as bad even when no callback was given; nothing here sets `_ok` back to true.
void JsonFields::Fail(const std::string& name, const std::string& problem) {
    _ok = false;
    if (_report) _report(name, problem);
}

namespace {
// Reads a present field through a conversion; a bad value is reported.
template <class T, class Convert>
bool ReadWith(JsonFields& fields, const char* name, T& out, Convert convert) {
    const json* value = fields.Get(name);
    // An absent field is not a problem at this point and `out` keeps its default; Required is what
    // reports it.
    if (!value) return false;
    std::string problem;
    std::optional<T> read = convert(*value, problem);
    if (!read) {
        fields.Fail(name, problem);
        return false;
    }
    // Assigned only after the whole conversion succeeded, so a list with a bad element never
    // leaves `out` half filled.
    out = std::move(*read);
    return true;
}

template <class T, class Convert>
std::optional<std::vector<T>> ListOf(const json& value, const char* what, Convert convert, std::string& problem) {
    if (!value.is_array()) {
        problem = std::string("expected a list of ") + what + ", found " + JsonFound(value);
        return std::nullopt;
    }
    std::vector<T> list;
    for (std::size_t i = 0; i < value.size(); ++i) {
        std::optional<T> element = convert(value[i], problem);
        if (!element) {
            // The first bad element rejects the list, and its index goes in front of the problem:
            // ["a", 3] read as strings gives "[1]: expected a string, found number".
            problem = "[" + std::to_string(i) + "]: " + problem;
            return std::nullopt;
        }
        list.push_back(std::move(*element));
    }
    return list;
}
}  // namespace

bool JsonFields::Read(const char* name, bool& out) { return ReadWith(*this, name, out, JsonBool); }

bool JsonFields::Read(const char* name, int& out, IntRange range) {
    // The lambda carries the range along, because ReadWith calls a conversion with just the value
    // and the problem text.
    return ReadWith(*this, name, out, [range](const json& v, std::string& p) { return JsonInt(v, range, p); });
}

bool JsonFields::Read(const char* name, float& out) { return ReadWith(*this, name, out, JsonFloat); }

bool JsonFields::Read(const char* name, std::string& out) { return ReadWith(*this, name, out, JsonString); }

bool JsonFields::Read(const char* name, std::vector<std::string>& out) {
    return ReadWith(*this, name, out,
                    [](const json& v, std::string& p) { return ListOf<std::string>(v, "strings", JsonString, p); });
}

bool JsonFields::Read(const char* name, std::vector<float>& out) {
    return ReadWith(*this, name, out,
                    [](const json& v, std::string& p) { return ListOf<float>(v, "numbers", JsonFloat, p); });
}

std::vector<std::string> JsonFields::Unknown(std::initializer_list<const char*> ignored) const {
    std::vector<std::string> unknown;
    for (auto it = _object.begin(); it != _object.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(_read.begin(), _read.end(), key) != _read.end()) continue;
        if (std::any_of(ignored.begin(), ignored.end(), [&](const char* k) { return key == k; })) continue;
        unknown.push_back(key);
    }
    return unknown;
}

}  // namespace engine
