/*
 * Turns a list of argument strings into values in the caller's own variables. The setup calls
 * record names together with pointers or readers, and Parse then walks the list once, looks each
 * argument up and writes through what was recorded, so those variables must outlive the parsing.
 * The second half holds the number readers and the factories that wrap them as ValueReaders, which
 * answer nothing on success and a problem line otherwise.
 */
#include "app/cli/ArgumentParser.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace cli {

ArgumentParser::ArgumentParser(std::string prefix) : _prefix(std::move(prefix)) {}

void ArgumentParser::Flag(std::initializer_list<const char*> names, bool& out) {
    Known known;
    known.names.assign(names.begin(), names.end());
    known.flag = &out;
    _known.push_back(std::move(known));
}

void ArgumentParser::Option(std::string name, std::string needs, ValueReader read, OptionRules rules) {
    Known known;
    known.names.push_back(std::move(name));
    known.needs = std::move(needs);
    known.read = std::move(read);
    known.rules = rules;
    _known.push_back(std::move(known));
}

void ArgumentParser::Positionals(std::vector<std::string>& out) { _positionals = &out; }

void ArgumentParser::StopAtPositional() { _stopAtPositional = true; }

void ArgumentParser::SetUnknown(std::function<std::string(const std::string&)> line) { _unknown = std::move(line); }

// The first registration wins when a name was registered twice. The pointer leads into _known, so
// it holds only until another Flag or Option call grows that vector.
ArgumentParser::Known* ArgumentParser::Find(const std::string& argument) {
    for (Known& known : _known)
        for (const std::string& name : known.names)
            if (name == argument) return &known;
    return nullptr;
}

bool ArgumentParser::Given(const std::string& name) const {
    for (const Known& known : _known)
        for (const std::string& n : known.names)
            if (n == name) return known.given;
    return false;
}

std::optional<std::string> ArgumentParser::Parse(const std::vector<std::string>& arguments) {
    // Forgetting earlier uses lets the same parser run again without "is given twice"; the bound
    // variables themselves keep their values.
    for (Known& known : _known) known.given = false;
    auto problem = [&](const std::string& line) { return std::optional<std::string>(_prefix + line); };
    std::size_t i = 0;
    for (; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // Names are looked up before the "--" test, so a registered name without dashes is still a
        // flag or option and not a positional.
        Known* known = Find(a);
        if (!known) {
            const bool positional = !a.starts_with("--");
            // Stopping takes precedence over collecting. The index stays on this argument, so
            // Read() tells the caller where the rest begins.
            if (positional && _stopAtPositional) break;
            if (positional && _positionals) {
                _positionals->push_back(a);
                continue;
            }
            _read = i;
            return problem(_unknown ? _unknown(a) : "unknown argument '" + a + "'");
        }
        if (known->rules.once && known->given) return problem(a + " is given twice");
        known->given = true;
        if (known->flag) {
            *known->flag = true;
            continue;
        }
        if (i + 1 >= arguments.size()) return problem(a + " needs " + known->needs);
        // The next argument is the value even if it looks like an option: in "--out --check",
        // "--check" becomes the value and is not parsed again.
        const std::string& value = arguments[++i];
        if (known->rules.nonEmpty && value.empty()) return problem(a + " needs " + known->needs);
        if (auto bad = known->read(a, value)) return problem(*bad);
    }
    _read = i;
    return std::nullopt;
}

// ---- Values -------------------------------------------------------------------

namespace {
// Accepts text only if from_chars consumes all of it: "12x" stops at the x and fails. `out` is
// written only on success, so a default survives bad input.
template <class N>
bool ReadWhole(const std::string& text, N& out) {
    const char* end = text.data() + text.size();
    N v = 0;
    const auto [at, error] = std::from_chars(text.data(), end, v);
    if (error != std::errc() || at != end || text.empty()) return false;
    out = v;
    return true;
}
}  // namespace

bool ReadInt(const std::string& text, int& out) { return ReadWhole(text, out); }
bool ReadCount(const std::string& text, std::size_t& out) { return ReadWhole(text, out); }

// Splits at the first x, so "1x2x3" leaves "2x3" for the height and fails. Both numbers are
// checked before either output is written.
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
    // from_chars also reads "nan", which would pass both range comparisons; isfinite is what
    // refuses it.
    if (error != std::errc() || at != end || !std::isfinite(v) || v < 0.0 || v > 86400.0) return false;
    out = v;
    return true;
}

std::string IsNot(const std::string& name, const std::string& value, const std::string& what) {
    return name + " '" + value + "' is not " + what;
}

namespace {
constexpr const char* kLevelNumber = "a level number (0, 1, 2, ...)";

// The reader keeps a reference to `out`, not a copy. An empty value still fills an optional, with
// an empty string.
template <class T>
ValueReader StoreInto(T& out) {
    return [&out](const std::string&, const std::string& value) -> std::optional<std::string> {
        out = value;
        return std::nullopt;
    };
}
// A whole number of type N, at least `least`, into `out`.
template <class T, class N>
ValueReader Number(T& out, N least, const char* what) {
    return [&out, least, what](const std::string& name, const std::string& value) -> std::optional<std::string> {
        N n = 0;
        // For a signed N, "-1" parses and is then refused by `least`; for an unsigned N the sign
        // already fails in ReadWhole.
        if (!ReadWhole(value, n) || n < least) return IsNot(name, value, what);
        out = n;
        return std::nullopt;
    };
}
}  // namespace

ValueReader Store(std::string& out) { return StoreInto(out); }
ValueReader Store(std::optional<std::string>& out) { return StoreInto(out); }
ValueReader Store(std::filesystem::path& out) { return StoreInto(out); }
ValueReader Store(std::optional<std::filesystem::path>& out) { return StoreInto(out); }

ValueReader LevelNumber(int& out) { return Number(out, 0, kLevelNumber); }
ValueReader LevelNumber(std::optional<int>& out) { return Number(out, 0, kLevelNumber); }
ValueReader LevelNumber(std::optional<std::size_t>& out) { return Number(out, std::size_t(0), kLevelNumber); }
ValueReader PositiveCount(std::size_t& out) { return Number(out, std::size_t(1), "a positive number"); }

ValueReader Size(int& width, int& height) {
    return [&width, &height](const std::string& name, const std::string& value) -> std::optional<std::string> {
        if (!ReadSize(value, width, height)) return IsNot(name, value, "a size WxH (as 540x960)");
        return std::nullopt;
    };
}

ValueReader Seconds(double& out) {
    return [&out](const std::string& name, const std::string& value) -> std::optional<std::string> {
        if (!ReadSeconds(value, out)) return IsNot(name, value, "a number of seconds (0 or more)");
        return std::nullopt;
    };
}

}  // namespace cli
