/*
 * Reads numbers by trimming the text and letting std::from_chars consume the rest; a refusal
 * leaves the caller's output untouched.
 */
#include "sdk/config/ConfigText.h"

#include <charconv>
#include <cmath>

namespace config_text {
namespace {
template <class T>
bool ParseSigned(std::string_view text, T& out) {
    text = Trim(text);
    if (!text.empty() && text[0] == '+') {
        // std::from_chars takes a minus but no plus, so the plus is removed here; without the next
        // check "+-5" would read as -5.
        text.remove_prefix(1);
        if (!text.empty() && text[0] == '-') return false;
    }
    if (text.empty()) return false;
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Anything left over refuses the text: "12a" stops at the a. A number out of range sets ec.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}
}  // namespace

std::string_view Trim(std::string_view text) {
    constexpr const char* space = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

bool ParseInt32(std::string_view text, int& out) { return ParseSigned(text, out); }

bool ParseDouble(std::string_view text, double& out) {
    double value = 0.0;
    // std::from_chars also accepts "inf" and "nan" for a double, hence the finite test.
    if (!ParseSigned(text, value) || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace config_text
