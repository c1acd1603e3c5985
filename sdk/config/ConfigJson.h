#pragma once
// The values of the A/B-testing exchange as JSON, for the configuration's own
// sources (this brings in the JSON library; keep it out of other headers).
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace config_json {

// How deep arrays and objects may nest in what the exchange reads. Writing a
// value out again takes stack in step with its nesting, so deeper text is
// refused before it is read.
constexpr int MaxNesting = 64;

// Whether the arrays and objects of a JSON text nest at most `levels` deep.
bool NestsWithin(std::string_view text, int levels);

// A value's JSON text read; discarded when it is not JSON or nests deeper
// than MaxNesting.
template <class Json>
Json Read(const std::string& text) {
    if (!NestsWithin(text, MaxNesting)) return Json(nlohmann::json::value_t::discarded);
    return Json::parse(text, nullptr, false);
}

// The value a JSON text holds, null for one Read refuses.
template <class Json>
Json ValueOrNull(const std::string& text) {
    Json value = Read<Json>(text);
    return value.is_discarded() ? Json(nullptr) : value;
}

// A value as JSON text, any text in it that is not UTF-8 replaced.
template <class Json>
std::string Dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace config_json
