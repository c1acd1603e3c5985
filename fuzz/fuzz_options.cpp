// The game's command line: the input is the arguments, separated by NUL bytes.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/play/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments;
    std::string_view rest = fuzz::Text(data, size);
    // Empty arguments in the middle are kept, but a final NUL adds none: "a", NUL, NUL, "b" gives
    // "a", "" and "b", while "a", NUL gives just "a". Empty input gives no arguments.
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        arguments.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    wriggle_app::GameOptions options;
    const auto problem = wriggle_app::ParseGameArguments(arguments, options);
    if (problem) {
        fuzz::Check(!problem->empty(), "a refused command line names no problem");
        return 0;
    }
    fuzz::Check(options.level >= 0, "a negative level was accepted");
    // Either both sides are zero or both are positive: 0 by 0 passes, 640 by 0 does not.
    fuzz::Check((options.width == 0) == (options.height == 0) && options.width >= 0 && options.height >= 0,
                "a window size that is no size was accepted");
    return 0;
}
