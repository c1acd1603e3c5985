#include "platform/Resources.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Application.h"
#include "platform/Component.h"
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

std::optional<std::string> Resources::ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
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

bool Resources::ParseJson(const std::string& text, const std::string& origin, json& out) {
    try {
        out = json::parse(text);
        return true;
    } catch (const json::parse_error& e) {
        // byte is one past the character where parsing stopped.
        auto [line, column] = LineColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        std::string what = e.what();
        if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
        Log::Error("Resources: \"" + origin + "\" is not valid JSON at line " + std::to_string(line) +
                   ", column " + std::to_string(column) + ": " + what);
        return false;
    } catch (const json::exception& e) {  // a number too large for any type
        Log::Error("Resources: \"" + origin + "\" is not valid JSON: " + e.what());
        return false;
    }
}

bool Resources::LoadJson(const std::string& name, json& out) {
    fs::path file = Find(name, ".json");
    if (file.empty()) return false;
    auto text = ReadFile(file);
    if (!text) {
        Log::Warning("Resources: cannot read \"" + name + "\"");
        return false;
    }
    return ParseJson(*text, name, out);
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
    fs::path file = Find(name, ".txt");
    if (file.empty()) return std::nullopt;
    auto text = ReadFile(file);
    if (!text) Log::Warning("Resources: cannot read \"" + name + "\"");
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
