#pragma once
// The command lines of wriggle and wriggle-level: one small parser, so that
// every option of every command reads, repeats and fails the same way.
//
//     bool json = false;
//     std::optional<std::string> board;
//     cli::ArgumentParser parser("solve: ");
//     parser.Flag({"--json"}, json);
//     parser.Option("--board", "a value", cli::Store(board), {.once = true});
//     if (auto problem = parser.Parse(arguments)) return BadInput(*problem);
//
// An argument is a flag, or an option name followed by its value (whatever
// the next argument is). Problems come back as one line, with the parser's
// prefix: "NAME needs WHAT" (no value, or an empty one where that is not
// allowed), "NAME is given twice", the option's own line about a value it
// cannot use, and "unknown argument 'ARG'" for anything else.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace cli {

// Reads an option's value: nothing when it was taken, else the problem line
// (without the parser's prefix). `name` is the option as it was given.
using ValueReader = std::function<std::optional<std::string>(const std::string& name, const std::string& value)>;

struct OptionRules {
    bool once = false;      // a second use is "NAME is given twice"
    bool nonEmpty = false;  // an empty value is "NAME needs WHAT"
};

class ArgumentParser {
public:
    explicit ArgumentParser(std::string prefix = {});

    // A flag: sets `out` to true; may be repeated.
    void Flag(std::initializer_list<const char*> names, bool& out);
    // An option with a value; `needs` completes "NAME needs ..." (as "a file").
    void Option(std::string name, std::string needs, ValueReader read, OptionRules rules = {});
    // Arguments that do not start with "--" and are no flag or option are
    // collected here, in order, instead of being unknown.
    void Positionals(std::vector<std::string>& out);
    // Parsing ends at the first argument that does not start with "--" (a
    // command's name, say); Parse then leaves it and the rest unread.
    void StopAtPositional();
    // The line for an argument nobody knows (default "unknown argument 'ARG'").
    void SetUnknown(std::function<std::string(const std::string& argument)> line);

    // Reads the arguments. Nothing when all went well, else the problem line.
    std::optional<std::string> Parse(const std::vector<std::string>& arguments);
    // How many arguments the last Parse read (all of them, unless it stopped).
    std::size_t Read() const { return _read; }
    // Whether the option was given in the last Parse.
    bool Given(const std::string& name) const;

private:
    struct Known {
        std::vector<std::string> names;
        std::string needs;  // empty for a flag
        ValueReader read;
        bool* flag = nullptr;
        OptionRules rules;
        bool given = false;
    };
    Known* Find(const std::string& argument);

    std::string _prefix;
    std::vector<Known> _known;
    std::vector<std::string>* _positionals = nullptr;
    bool _stopAtPositional = false;
    std::function<std::string(const std::string&)> _unknown;
    std::size_t _read = 0;
};

// Whole numbers, exactly as written (no sign, space or trailing text for counts).
bool ReadInt(const std::string& text, int& out);
bool ReadCount(const std::string& text, std::size_t& out);
// "540x960": two sizes from 1 to 16384.
bool ReadSize(const std::string& text, int& width, int& height);
// Seconds from 0 to a day.
bool ReadSeconds(const std::string& text, double& out);

// "NAME 'VALUE' is not WHAT".
std::string IsNot(const std::string& name, const std::string& value, const std::string& what);

// Ready-made readers.
ValueReader Store(std::string& out);
ValueReader Store(std::optional<std::string>& out);
ValueReader Store(std::filesystem::path& out);
ValueReader Store(std::optional<std::filesystem::path>& out);
// A level number, 0 or more: "is not a level number (0, 1, 2, ...)".
ValueReader LevelNumber(int& out);
ValueReader LevelNumber(std::optional<int>& out);
ValueReader LevelNumber(std::optional<std::size_t>& out);
// A count of 1 or more: "is not a positive number".
ValueReader PositiveCount(std::size_t& out);
// A size WxH: "is not a size WxH (as 540x960)".
ValueReader Size(int& width, int& height);
// Seconds of game time: "is not a number of seconds (0 or more)".
ValueReader Seconds(double& out);

}  // namespace cli
