#include "app/play/Options.h"

#include <charconv>
#include <cmath>

#include "game/pieces/BoardText.h"

namespace wriggle_app {

namespace {

bool ReadInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && at == end;
}

// "540x960": two positive sizes, at most 16384 each.
bool ReadSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!ReadInt(text.substr(0, x), w) || !ReadInt(text.substr(x + 1), h)) return false;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

bool ReadSeconds(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    double v = 0.0;
    const auto [at, error] = std::from_chars(text.data(), end, v);
    if (error != std::errc() || at != end || !std::isfinite(v) || v < 0.0 || v > 86400.0) return false;
    out = v;
    return true;
}

}  // namespace

const char* GameUsage() {
    return "usage: wriggle [--level N] [--windowed WxH] [--mute] [--data-dir DIR] [--content-dir DIR]\n"
           "               [--language NAME] [--help] [--version]\n"
           "       wriggle --screenshot FILE.png --after SECONDS [--moves MOVES] [--level N] [--windowed WxH]\n"
           "  --level N          the level to open (0, 1, 2, ...; default 0)\n"
           "  --windowed WxH     the window's size, as 540x960 (in screenshot mode, the picture's; default 1080x1920)\n"
           "  --mute             no sound\n"
           "  --screenshot FILE  draw without a window and write the frame seen --after SECONDS of game time\n"
           "  --moves MOVES      in screenshot mode, the moves to play first (letters U, D, L, R)\n"
           "keys: A, S, D, W or the arrow keys move the worm; F11 toggles full screen\n";
}

std::optional<std::string> ParseGameArguments(const std::vector<std::string>& arguments, GameOptions& out) {
    out = GameOptions{};
    bool sawLevel = false, sawSize = false, sawAfter = false, sawMoves = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        const std::string* value = nullptr;
        auto needs = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= arguments.size()) return a + " needs " + what;
            value = &arguments[++i];
            return std::nullopt;
        };
        auto once = [&](bool& seen) -> std::optional<std::string> {
            if (seen) return a + " is given twice";
            seen = true;
            return std::nullopt;
        };
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--mute") {
            out.mute = true;
        } else if (a == "--level") {
            if (auto p = once(sawLevel)) return p;
            if (auto p = needs("a level number")) return p;
            if (!ReadInt(*value, out.level) || out.level < 0)
                return "--level '" + *value + "' is not a level number (0, 1, 2, ...)";
        } else if (a == "--windowed") {
            if (auto p = once(sawSize)) return p;
            if (auto p = needs("a size WxH")) return p;
            if (!ReadSize(*value, out.width, out.height))
                return "--windowed '" + *value + "' is not a size WxH (as 540x960)";
        } else if (a == "--data-dir" || a == "--content-dir") {
            if (auto p = needs("a folder")) return p;
            if (value->empty()) return a + " needs a folder";
            (a == "--data-dir" ? out.dataFolder : out.contentFolder) = *value;
        } else if (a == "--language") {
            if (auto p = needs("a language")) return p;
            out.language = *value;
        } else if (a == "--screenshot") {
            if (out.screenshot) return a + " is given twice";
            if (auto p = needs("a file")) return p;
            if (value->empty()) return a + " needs a file";
            out.screenshot = *value;
        } else if (a == "--after") {
            if (auto p = once(sawAfter)) return p;
            if (auto p = needs("a number of seconds")) return p;
            if (!ReadSeconds(*value, out.after)) return "--after '" + *value + "' is not a number of seconds (0 or more)";
        } else if (a == "--moves") {
            if (auto p = once(sawMoves)) return p;
            if (auto p = needs("a string of U, D, L, R")) return p;
            std::vector<std::string> errors;
            if (!ParseMoves(*value, out.moves, errors)) return "--" + (errors.empty() ? std::string("moves: not valid") : errors.front());
        } else {
            return "unknown argument '" + a + "'";
        }
    }
    if (out.help || out.version) return std::nullopt;
    if (out.screenshot && !sawAfter) return "--screenshot needs --after SECONDS";
    if (!out.screenshot && sawAfter) return "--after is only for --screenshot";
    if (!out.screenshot && sawMoves) return "--moves is only for --screenshot";
    return std::nullopt;
}

}  // namespace wriggle_app
