#include "platform/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Log.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {
Settings* g_current = nullptr;

// Writes all of `text` to `path` and flushes it to the disk.
bool WriteDurably(const fs::path& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        done += size_t(n);
    }
    bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// Moves an unreadable store out of the way so that nothing overwrites it.
void KeepAside(const fs::path& file) {
    fs::path aside = file;
    aside += ".corrupt";
    for (int i = 1; fs::exists(aside); ++i) {
        aside = file;
        aside += ".corrupt." + std::to_string(i);
    }
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec)
        Log::Error("Settings: could not move " + file.string() + " aside: " + ec.message());
    else
        Log::Warning("Settings: " + file.string() + " is unreadable; kept as " + aside.string() +
                     " and starting empty");
}
}  // namespace

Settings::Settings(fs::path file) : _file(std::move(file)) { Load(); }

Settings& Settings::Current() {
    static Settings memoryOnly;
    return g_current ? *g_current : memoryOnly;
}

void Settings::SetCurrent(Settings* store) { g_current = store; }

void Settings::Load() {
    if (_file.empty() || !fs::exists(_file)) return;
    std::ifstream in(_file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    json doc = json::parse(text.str(), nullptr, false);
    bool ok = !doc.is_discarded() && doc.is_object();
    std::map<std::string, Value> values;
    if (ok) {
        for (auto& [key, entry] : doc.items()) {
            if (!entry.is_object() || !entry.contains("type") || !entry.contains("value")) {
                ok = false;
                break;
            }
            const json& v = entry["value"];
            const std::string type = entry["type"].is_string() ? entry["type"].get<std::string>() : "";
            if (type == "int" && v.is_number_integer())
                values[key] = v.get<int>();
            else if (type == "float" && v.is_number())
                values[key] = v.get<float>();
            else if (type == "string" && v.is_string())
                values[key] = v.get<std::string>();
            else {
                ok = false;
                break;
            }
        }
    }
    if (!ok) {
        KeepAside(_file);
        return;
    }
    _values = std::move(values);
}

void Settings::Save() const {
    if (_file.empty()) return;
    json doc = json::object();
    for (const auto& [key, value] : _values) {
        if (auto* i = std::get_if<int>(&value))
            doc[key] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&value))
            doc[key] = {{"type", "float"}, {"value", *f}};
        else
            doc[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    std::error_code ec;
    if (_file.has_parent_path()) fs::create_directories(_file.parent_path(), ec);
    fs::path temp = _file;
    temp += ".tmp";
    if (!WriteDurably(temp, doc.dump(1))) {
        Log::Error("Settings: could not write " + temp.string() + ": " + std::strerror(errno));
        return;
    }
    if (hookBeforeRename) hookBeforeRename();
    fs::rename(temp, _file, ec);
    if (ec) Log::Error("Settings: could not replace " + _file.string() + ": " + ec.message());
}

int Settings::GetInt(const std::string& key, int fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

float Settings::GetFloat(const std::string& key, float fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return fallback;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

bool Settings::HasKey(const std::string& key) const { return _values.count(key) != 0; }

void Settings::SetInt(const std::string& key, int value) {
    _values[key] = value;
    Save();
}

void Settings::SetFloat(const std::string& key, float value) {
    _values[key] = value;
    Save();
}

void Settings::SetString(const std::string& key, const std::string& value) {
    _values[key] = value;
    Save();
}

void Settings::DeleteKey(const std::string& key) {
    if (_values.erase(key)) Save();
}

void Settings::DeleteAll() {
    _values.clear();
    Save();
}

}  // namespace engine
