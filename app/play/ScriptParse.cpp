/*
 * Reads a script's text into a list of ScriptLine records without running anything. Each line is
 * split into its command word and the rest, the word picks a branch, and the branch checks the
 * rest and fills the fields its command uses. The first bad line ends the reading with a message
 * that names it, so a script with a mistake near its end is refused before its first command is
 * played.
 */
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app/play/Script.h"

namespace wriggle_app {

namespace {

// The search goes over the enum's values between None and Count, so a new key must stand between
// those two to be found. Names must match exactly, and `out` is left alone when none does.
bool KeyByName(const std::string& name, engine::Key& out) {
    for (int k = int(engine::Key::None) + 1; k < int(engine::Key::Count); ++k)
        if (name == engine::Input::KeyName(engine::Key(k))) {
            out = engine::Key(k);
            return true;
        }
    return false;
}

// The line split at its first run of spaces: the word, and the rest trimmed.
void SplitFirst(const std::string& line, std::string& word, std::string& rest) {
    // Tabs count as spaces here. "  expect-text A/B  Hi  you " gives the word "expect-text" and
    // the rest "A/B  Hi  you": the ends are trimmed, the spaces inside stay.
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) {
        word.clear();
        rest.clear();
        return;
    }
    const std::size_t end = line.find_first_of(" \t", start);
    // `word` is written while `line` is still needed for the rest, so a caller must not pass the
    // same string for both.
    word = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::size_t next = end == std::string::npos ? std::string::npos : line.find_first_not_of(" \t", end);
    rest = next == std::string::npos ? std::string{} : line.substr(next);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
}

}  // namespace

bool ParseScript(const std::string& text, std::vector<ScriptLine>& out, std::string& error) {
    out.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    using C = ScriptLine::Command;
    while (std::getline(in, raw)) {
        // Counting comes before blank lines and comments are skipped, so the number in a message
        // is the one an editor shows.
        ++number;
        // getline drops only the newline. In a file with Windows line ends the carriage return
        // would otherwise stick to the last argument, or turn a blank line into an unknown
        // command.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string word, rest;
        SplitFirst(raw, word, rest);
        // The test is on the first word, so an indented # also starts a comment, while a # further
        // on belongs to the argument.
        if (word.empty() || word[0] == '#') continue;
        ScriptLine line;
        line.number = number;
        // It answers false so that a branch can set the message and leave with a single return.
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(number) + ": " + what;
            return false;
        };
        // The rest is already trimmed, so a space found in it means a second argument. The message
        // is set here, and the caller only has to return false.
        auto needOne = [&](const char* what) {
            if (rest.empty()) return fail(word + " needs " + what);
            if (rest.find_first_of(" \t") != std::string::npos) return fail(word + " takes one " + what + ", not \"" + rest + "\"");
            return true;
        };
        if (word == "click") {
            if (!needOne("a path")) return false;
            line.command = C::Click;
            line.path = rest;
        } else if (word == "key") {
            if (!needOne("a key")) return false;
            if (!KeyByName(rest, line.key)) return fail("\"" + rest + "\" is not a key");
            line.command = C::Key;
        } else if (word == "wait") {
            if (!needOne("a number of seconds")) return false;
            // strtod sets errno on a range error but does not reset it, so it is cleared first.
            // `end` then shows how far the number went: "1.5s" stops at the s and is refused, and
            // isfinite keeps out "inf" and "nan".
            errno = 0;
            char* end = nullptr;
            const double s = std::strtod(rest.c_str(), &end);
            if (errno != 0 || end == rest.c_str() || *end != '\0' || !std::isfinite(s) || s < 0 || s > 3600)
                return fail("\"" + rest + "\" is not a number of seconds from 0 to 3600");
            line.command = C::Wait;
            line.seconds = s;
        } else if (word == "expect-shown" || word == "expect-hidden") {
            if (!needOne("a path")) return false;
            line.command = word == "expect-shown" ? C::ExpectShown : C::ExpectHidden;
            line.path = rest;
        } else if (word == "expect-view") {
            if (!needOne("a view name")) return false;
            line.command = C::ExpectView;
            line.path = rest;
        } else if (word == "expect-text" || word == "expect-setting") {
            // The rest is split once more: "A/B Hello there" gives the path "A/B" and the text
            // "Hello there". An expected text may be empty, a setting's value may not.
            std::string first, second;
            SplitFirst(rest, first, second);
            if (first.empty()) return fail(word + (word == "expect-text" ? " needs a path and a text" : " needs a key and a value"));
            line.command = word == "expect-text" ? C::ExpectText : C::ExpectSetting;
            line.path = first;
            line.text = second;
            if (line.command == C::ExpectSetting) {
                if (second.empty()) return fail("expect-setting needs a value after the key");
                if (second != "missing") {
                    errno = 0;
                    char* end = nullptr;
                    // The number is only checked; the runner gets the text. The explicit limits
                    // matter where long has 64 bits: there 2147483648 is read without an error and
                    // still has to be refused.
                    const long v = std::strtol(second.c_str(), &end, 10);
                    if (errno != 0 || end == second.c_str() || *end != '\0' || v < INT32_MIN || v > INT32_MAX)
                        return fail("\"" + second + "\" is not a whole number or \"missing\"");
                }
            }
        } else if (word == "ad") {
            if (rest == "close") line.command = C::AdClose;
            else if (rest == "reward") line.command = C::AdReward;
            else if (rest == "unavailable") line.command = C::AdUnavailable;
            else if (rest == "available") line.command = C::AdAvailable;
            else return fail("ad takes close, reward, unavailable or available, not \"" + rest + "\"");
        } else if (word == "swipe") {
            // Points outside the 1080 x 1920 canvas are accepted, up to 10000 either way.
            std::istringstream numbers(rest);
            std::string item;
            int count = 0;
            while (numbers >> item) {
                errno = 0;
                char* end = nullptr;
                const double v = std::strtod(item.c_str(), &end);
                if (errno != 0 || end == item.c_str() || *end != '\0' || !std::isfinite(v) || v < -10000 || v > 10000)
                    return fail("\"" + item + "\" is not a canvas coordinate");
                // This stands before the store because the array has four places; a fifth number
                // must not be written.
                if (count == 4) return fail("swipe takes four numbers: X1 Y1 X2 Y2");
                line.swipe[count++] = float(v);
            }
            if (count != 4) return fail("swipe takes four numbers: X1 Y1 X2 Y2");
            line.command = C::Swipe;
        } else if (word == "expect-worm") {
            std::istringstream cells(rest);
            std::string item;
            while (cells >> item) {
                int x = 0, y = 0;
                char comma = 0, extra = 0;
                std::istringstream one(item);
                // A cell is a number, one character and a number, with nothing after it. "3,4"
                // passes; "3;4" fails on the comma and "3,4,5" on the extra character. "3, 4"
                // fails too, since the space makes "3," an item of its own.
                if (!(one >> x >> comma >> y) || comma != ',' || (one >> extra) || x < 0 || y < 0 || x > 99 || y > 99)
                    return fail("\"" + item + "\" is not a cell X,Y");
                line.worm.emplace_back(x, y);
            }
            if (line.worm.size() < 2) return fail("expect-worm needs the worm's cells, head first (two at least)");
            line.command = C::ExpectWorm;
        } else if (word == "screenshot") {
            if (!needOne("a file")) return false;
            line.command = C::Screenshot;
            line.path = rest;
        } else {
            return fail("\"" + word + "\" is not a command (click, key, wait, expect-view, expect-text, expect-shown, expect-hidden, expect-setting, expect-worm, swipe, ad, screenshot)");
        }
        // Only a line that passed its checks gets here, so the list keeps the script's order.
        out.push_back(std::move(line));
    }
    // A script with nothing but blank lines and comments also succeeds, with an empty list.
    return true;
}

}  // namespace wriggle_app
