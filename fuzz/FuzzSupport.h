#pragma once
// What every fuzz target shares: a quiet log that keeps nothing, the shipped
// content folder, a private scratch data folder, and the input read as JSON.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace fuzz {

// Sets up the engine once: no echo, no kept log lines, the content folder of
// the build, a fresh data folder of this process.
void Init();
// The scratch folder made by Init.
const std::filesystem::path& Scratch();

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input read as the game reads a JSON resource ("fuzz" names it); false
// for one the game would refuse.
bool ReadJson(const std::uint8_t* data, std::size_t size, nlohmann::json& out);

// Stops the run as a finding when a property of the parsers does not hold.
[[noreturn]] void Fail(const char* what);
inline void Check(bool holds, const char* what) {
    if (!holds) Fail(what);
}

}  // namespace fuzz
