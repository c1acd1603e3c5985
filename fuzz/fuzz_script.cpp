// The scripted driver's script files: every line is read into a command or
// refused with a message naming its line.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/play/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<wriggle_app::ScriptLine> lines;
    std::string error;
    if (!wriggle_app::ParseScript(std::string(fuzz::Text(data, size)), lines, error)) {
        fuzz::Check(error.rfind("line ", 0) == 0, "a refused script names no line");
        return 0;
    }
    int last = 0;
    for (const auto& line : lines) {
        fuzz::Check(line.number > last, "script lines out of order");
        last = line.number;
        fuzz::Check(line.seconds >= 0 && line.seconds <= 3600, "a wait outside 0 to 3600 s was accepted");
    }
    return 0;
}
