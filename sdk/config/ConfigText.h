#pragma once
// Numbers given as text in the remote values and the published versions:
// white space around them is allowed, and one sign.
#include <string_view>

namespace config_text {

// The text without the white space around it.
std::string_view Trim(std::string_view text);

// A 32-bit decimal whole number, with an optional sign ("+7", " -3 ").
bool ParseInt32(std::string_view text, int& out);

// A finite decimal number, with an optional sign ("1.25", "-2e3").
bool ParseDouble(std::string_view text, double& out);

}  // namespace config_text
