/*
 * Converts the settings map to JSON text and back, and finds where a string stops being UTF-8. The
 * text is one object that maps each key to a small object with a type name and a value. Decoding
 * fails at two levels: text that is not a JSON object sets unreadable and yields no values, while
 * a bad entry is only listed in dropped and the rest are kept. Nothing is remembered between
 * calls.
 */
#include "platform/SettingsCodec.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace engine {
using nlohmann::json;

namespace {
// The JSON library's message without its "[json.exception...] " prefix.
std::string JsonReason(const json::exception& e) {
    std::string what = e.what();
    if (auto end = what.find("] "); what.rfind("[json.exception", 0) == 0 && end != std::string::npos)
        what = what.substr(end + 2);
    return what;
}

std::string JsonTypeName(const json& value) {
    const std::string name = value.type_name();
    return (name == "array" || name == "object" ? "an " : "a ") + name;
}

// The value of one stored entry, or why there is none.
std::optional<SettingValue> EntryValue(const json& entry, std::string& why) {
    if (!entry.is_object()) {
        why = "it is " + JsonTypeName(entry) + ", not an object with a \"type\" and a \"value\"";
        return std::nullopt;
    }
    const auto type = entry.find("type");
    const auto value = entry.find("value");
    if (type == entry.end() || !type->is_string()) {
        why = "it has no \"type\" text";
        return std::nullopt;
    }
    if (value == entry.end()) {
        why = "it has no \"value\"";
        return std::nullopt;
    }
    const std::string& kind = type->get_ref<const std::string&>();
    if (kind == "int") {
        // The parser keeps whole numbers without a minus sign as unsigned and negative ones as
        // signed, hence two range checks. 2147483648 fails here, skips the signed branch and is
        // reported as out of range; 3.0 is not an integer to the library and is refused as well.
        if (value->is_number_unsigned() && value->get<std::uint64_t>() <= std::uint64_t(INT_MAX))
            return value->get<int>();
        if (value->is_number_integer() && !value->is_number_unsigned()) {
            const std::int64_t i = value->get<std::int64_t>();
            if (i >= INT_MIN && i <= INT_MAX) return int(i);
        }
        why = value->is_number_integer() ? "the int " + value->dump() + " is out of range"
                                         : "an int entry holds " + value->dump();
        return std::nullopt;
    }
    if (kind == "float") {
        if (value->is_number()) {
            const double d = value->get<double>();
            // Whole numbers are accepted too. The range is checked on the double because
            // converting one beyond the float range is undefined: 1e39 is refused, as FLT_MAX is
            // about 3.4e38.
            if (std::isfinite(d) && std::fabs(d) <= double(FLT_MAX)) return float(d);
            why = "the float " + value->dump() + " is out of range";
        } else {
            why = "a float entry holds " + value->dump();
        }
        return std::nullopt;
    }
    if (kind == "string") {
        if (value->is_string()) return value->get<std::string>();
        why = "a string entry holds " + value->dump();
        return std::nullopt;
    }
    why = "its type \"" + kind + "\" is none of int, float and string";
    return std::nullopt;
}

}  // namespace

DecodedSettings DecodeSettings(const std::string& text) {
    DecodedSettings decoded;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        decoded.unreadable = "not JSON: " + JsonReason(e);
        return decoded;
    }
    if (!doc.is_object()) {
        decoded.unreadable = "it holds " + JsonTypeName(doc) + ", not an object of entries";
        return decoded;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        std::string why;
        if (auto value = EntryValue(it.value(), why))
            decoded.values[it.key()] = std::move(*value);
        else
            decoded.dropped.push_back("\"" + it.key() + "\" (" + why + ")");
    }
    return decoded;
}

// Keys and strings must already be UTF-8, or dump throws. A float is written as the double it
// widens to, which narrows back to the same float on load.
std::string EncodeSettings(const SettingValues& values) {
    json doc = json::object();
    for (const auto& [key, value] : values) {
        // The library turns a braced list into an object when each element is a pair that starts
        // with a string, as here.
        if (auto* i = std::get_if<int>(&value))
            doc[key] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&value))
            doc[key] = {{"type", "float"}, {"value", *f}};
        else
            doc[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    return doc.dump(1);
}

// Gives the offset where the bad sequence starts, not that of the byte that breaks it: for the
// bytes 61 C3 28 the answer is 1.
std::optional<std::size_t> FirstNonUtf8Byte(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        std::size_t length = 0;
        unsigned low = 0x80, high = 0xBF;  // the allowed range of the second byte
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;   // no overlong forms
            if (c == 0xED) high = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            // A second byte below 0x90 would spell a code point under U+10000, which has a shorter
            // form.
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
        } else {
            // Reached by a continuation byte with no lead, by C0 and C1, which could only begin
            // overlong forms, and by F5 and above.
            return i;
        }
        // The length is tested first, so a sequence cut off by the end of the text is reported
        // without reading past it.
        if (i + length > n || s[i + 1] < low || s[i + 1] > high) return i;
        for (std::size_t k = 2; k < length; ++k)
            if (s[i + k] < 0x80 || s[i + k] > 0xBF) return i;
        i += length;
    }
    return std::nullopt;
}

}  // namespace engine
