/*
 * Measures how deeply a JSON text nests in one pass over its characters, without building a value
 * or recursing.
 */
#include "sdk/config/ConfigJson.h"

namespace config_json {

bool NestsWithin(std::string_view text, int levels) {
    int depth = 0;
    bool inText = false, escaped = false;
    for (char c : text) {
        if (c == '\0') break;  // where the JSON reader ends its input
        if (inText) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            // With levels 1, the second bracket of "[[" brings the depth to 2 and ends the scan.
            if (++depth > levels) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket is not counted below zero; judging malformed text is left to
            // the reader.
            --depth;
        }
    }
    return true;
}

}  // namespace config_json
