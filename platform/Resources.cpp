#include "platform/Resources.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/Component.h"
#include "platform/FileRead.h"
#include "platform/Log.h"
#include "platform/Threads.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {
bool SafeName(const std::string& name) {
    if (name.empty()) return false;
    fs::path p(name);
    if (p.is_absolute()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// Line and column (from 1) of a byte offset in the text.
std::pair<int, int> LineColumn(const std::string& text, size_t offset) {
    int line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}
}  // namespace

std::optional<std::string> Resources::ReadFile(const fs::path& file, std::size_t maxBytes, std::string* why) {
    FileRead read = ReadFileLimited(file, maxBytes);
    if (!read.Ok()) {
        if (why) *why = std::move(read.error);
        return std::nullopt;
    }
    return std::move(read.text);
}

fs::path Resources::Find(const std::string& name, const std::string& extension, bool quiet) {
    if (!SafeName(name)) {
        Log::Warning("Resources: \"" + name + "\" is not a resource name");
        return {};
    }
    const fs::path base = Application::ContentFolder() / name;
    for (const fs::path& candidate : {fs::path(base.string() + extension), base}) {
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    if (!quiet) Log::Warning("Resources: missing resource \"" + name + "\"");
    return {};
}

namespace {
// Builds the document as json::parse does, and keeps where and why parsing
// stopped: a syntax error, and a number too large for a double (1e400) too.
class PositionedDomParser : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    explicit PositionedDomParser(json& out) : json_sax_dom_parser(out, false) {}

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        // `position` is one past the last character read. A syntax error points
        // at that character; a number that overflows at the number's first one.
        const bool overflow = error.id == 406;
        failedAt = overflow && position >= token.size() ? position - token.size() : (position > 0 ? position - 1 : 0);
        message = error.what();
        if (auto p = message.find("syntax error"); p != std::string::npos)
            message = message.substr(p);  // the line and column are given apart
        else if (auto q = message.find("] "); message.starts_with("[json.exception") && q != std::string::npos)
            message = message.substr(q + 2);
        return json_sax_dom_parser::parse_error(position, token, error);
    }

    std::size_t failedAt = 0;
    std::string message;
};
}  // namespace

bool Resources::ParseJson(const std::string& text, const std::string& origin, json& out) {
    auto fail = [&](std::size_t offset, const std::string& why) {
        auto [line, column] = LineColumn(text, offset);
        Log::Error("Resources: \"" + origin + "\" is not valid JSON at line " + std::to_string(line) +
                   ", column " + std::to_string(column) + ": " + why);
        out = json();
        return false;
    };
    try {
        json document;
        PositionedDomParser parser(document);
        const bool parsed = json::sax_parse(text, &parser);
        if (!parsed || parser.is_errored()) {
            if (parser.message.empty()) parser.message = "the text is not one JSON value";
            return fail(parser.failedAt, parser.message);
        }
        out = std::move(document);
        return true;
    } catch (const json::exception& e) {
        // Anything the parser refuses outside its error path (an object too large).
        return fail(0, e.what());
    }
}

bool Resources::LoadJson(const std::string& name, json& out) {
    fs::path file = Find(name, ".json");
    if (file.empty()) return false;
    std::string why;
    auto text = ReadFile(file, kMaxContentBytes, &why);
    if (!text) {
        Log::Error("Resources: cannot read \"" + name + "\" (" + file.string() + "): " + why);
        return false;
    }
    return ParseJson(*text, name, out);
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
    fs::path file = Find(name, ".txt");
    if (file.empty()) return std::nullopt;
    std::string why;
    auto text = ReadFile(file, kMaxContentBytes, &why);
    if (!text) Log::Error("Resources: cannot read \"" + name + "\" (" + file.string() + "): " + why);
    return text;
}

void Resources::LoadJsonAsync(const std::string& name, Handle<Component> owner, std::function<void(const json*)> done) {
    if (!owner) {
        Log::Warning("Resources: the load of \"" + name + "\" has no component to answer; not started");
        return;
    }
    // Find and parse off the main thread; the log is thread-safe. The owner's
    // handle is only read on the main thread.
    ThreadPool::Shared().Submit([name, owner = std::move(owner), done = std::move(done)]() mutable {
        auto result = std::make_shared<json>();
        bool ok = LoadJson(name, *result);
        MainThreadQueue::Post([ok, result, owner = std::move(owner), done = std::move(done)] {
            if (owner && done) done(ok ? result.get() : nullptr);
        });
    });
}

}  // namespace engine
