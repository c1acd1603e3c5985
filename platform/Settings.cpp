/*
 * Loads the store from its file once, at construction, answers reads from a map in memory and
 * writes the whole map back when flushed. Load tells apart a name that is not there, a file that
 * may hold settings but cannot be reached, one that holds none, and one that decodes in whole or
 * in part. The setters go through Accepts and Put, which raises _pending; Flush lowers it and
 * saves only if it was raised. Once _memoryOnly is raised it stays so for the life of the store
 * and Flush no longer touches the disk.
 */
#include "platform/Settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FileAside.h"
#include "platform/FileRead.h"
#include "platform/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Not owned. The installed store's destructor resets it, so Current does not hand out a destroyed
// store.
Settings* g_current = nullptr;

// What a read of the settings file found.
struct FileText {
    enum class Outcome { Read, Unreadable, Unreachable } outcome = Outcome::Read;
    std::string text;
    std::string reason;  // for Unreadable and Unreachable
};

// Reads the file, which is known to be there, when it is a regular file of at
// most `limit` bytes. "Unreadable" is a file that holds no settings (a link
// loop, a device, a pipe, a folder, too big); "Unreachable" one that may, behind
// a permission or a failing disk: that one is left alone.
FileText ReadSettingsFile(const fs::path& file, std::size_t limit) {
    FileText result;
    auto fail = [&](FileText::Outcome outcome, std::string reason) {
        result.outcome = outcome;
        result.reason = std::move(reason);
        return result;
    };
    // Only a regular file is opened: a pipe planted under the name would hold the start.
    struct stat st {};
    // stat follows links, so a link to a regular file is read like the file itself.
    if (::stat(file.c_str(), &st) != 0) {
        const int error = errno;
        // Load has already seen the name, so ENOENT here usually means a link whose target is
        // gone. These three errors show that no settings are behind the name; others, such as
        // EACCES, may hide a good file.
        const bool noSettings = error == ELOOP || error == ENOENT || error == ENOTDIR;
        return fail(noSettings ? FileText::Outcome::Unreadable : FileText::Outcome::Unreachable,
                    std::strerror(error));
    }
    if (!S_ISREG(st.st_mode)) return fail(FileText::Outcome::Unreadable, "it is not a regular file");
    FileRead read = ReadFileLimited(file, limit);
    switch (read.status) {
    case FileReadStatus::Ok:
        result.text = std::move(read.text);
        return result;
    case FileReadStatus::Failed:
        return fail(FileText::Outcome::Unreachable, "it " + read.error);
    case FileReadStatus::Missing:
        return fail(FileText::Outcome::Unreadable, read.error);
    case FileReadStatus::NotAFile:
    case FileReadStatus::TooLarge:
        break;
    }
    return fail(FileText::Outcome::Unreadable, "it " + read.error);
}

}  // namespace

Settings::Settings(fs::path file) : _file(std::move(file)) { Load(); }

// The save may still call onSaved, so whatever that function captures must outlive the store.
Settings::~Settings() {
    Flush();
    if (g_current == this) g_current = nullptr;
}

// The fallback store is built on the first call and shared by all callers. Values written to it
// are not carried over to a store installed later.
Settings& Settings::Current() {
    static Settings memoryOnly;
    return g_current ? *g_current : memoryOnly;
}

void Settings::SetCurrent(Settings* store) { g_current = store; }

void Settings::KeepInMemory(const std::string& reason) {
    _memoryOnly = true;
    Log::Warning("Settings: " + reason + "; settings are kept in memory only until the game ends");
}

fs::path Settings::FreeAsideName() const { return engine::FreeAsideName(_file); }

void Settings::SetAside(const std::string& reason) {
    const std::string what = _file.string() + " is unreadable (" + reason + ")";
    const fs::path aside = FreeAsideName();
    if (aside.empty()) {
        KeepInMemory(what + " and there is no free name to set it aside");
        return;
    }
    // With an error code the rename does not throw out of the constructor. After a failure the
    // file still has its name, so saving must stop or it would be overwritten.
    std::error_code ec;
    fs::rename(_file, aside, ec);
    if (ec) {
        KeepInMemory(what + " and could not be set aside as " + aside.string() + " (" + ec.message() + ")");
        return;
    }
    Log::Warning("Settings: " + what + "; kept as " + aside.string() + " and starting empty");
}

void Settings::Load() {
    if (_file.empty()) return;
    struct stat st {};
    // lstat looks at the name itself. With stat, a link to a missing target would pass for a first
    // start, and the first save would replace the link instead of setting it aside.
    if (::lstat(_file.c_str(), &st) != 0) {
        // No file yet (the first start): the first save makes it. Anything
        // else means the folder cannot be searched, and nothing may be written.
        if (errno != ENOENT)
            KeepInMemory("cannot look for " + _file.string() + " (" + std::strerror(errno) + ")");
        return;
    }
    FileText read = ReadSettingsFile(_file, MaxFileBytes);
    if (read.outcome == FileText::Outcome::Unreachable) {
        KeepInMemory("cannot read " + _file.string() + " (" + read.reason + ")");
        return;
    }
    if (read.outcome == FileText::Outcome::Unreadable) {
        SetAside(read.reason);
        return;
    }
    DecodedSettings decoded = DecodeSettings(read.text);
    if (decoded.unreadable) {
        SetAside(*decoded.unreadable);
        return;
    }
    // Taken before the copy aside is tried, so the good entries can be read even if the store then
    // falls back to memory only.
    _values = std::move(decoded.values);
    const std::vector<std::string>& dropped = decoded.dropped;
    if (dropped.empty()) return;
    std::string list;
    // Names ten entries at most: with 12 dropped, the list ends in " and 2 more".
    for (std::size_t i = 0; i < dropped.size() && i < 10; ++i) list += (i ? ", " : "") + dropped[i];
    if (dropped.size() > 10) list += " and " + std::to_string(dropped.size() - 10) + " more";
    const std::string what = _file.string() + ": " + std::to_string(dropped.size()) + " unreadable entr" +
                             (dropped.size() == 1 ? "y" : "ies") + " dropped, " + std::to_string(_values.size()) +
                             " kept: " + list;
    // The file as it was stays beside the store; the next save leaves out what was dropped.
    std::string problem;
    const fs::path aside = FreeAsideName();
    if (aside.empty() || !WriteFileAtomically(aside, read.text, problem)) {
        KeepInMemory(what + "; the file could not be copied aside" + (problem.empty() ? "" : " (" + problem + ")"));
        return;
    }
    Log::Warning("Settings: " + what + "; the file as it was is kept as " + aside.string());
    // No setter ran, yet the next Flush must rewrite the file; otherwise each start would find the
    // same bad entries and make another copy.
    _pending = true;
}

bool Settings::Flush() {
    if (!_pending) return true;
    // Lowered before the save, so a value set from onSaved raises it again and goes out with the
    // next Flush. A failed save is tried again only after another change, which then writes the
    // whole map, earlier changes included.
    _pending = false;
    if (!KeptOnDisk()) return true;
    std::string problem;
    AtomicWriteOptions options;
    options.beforeRename = hookBeforeRename;
    if (!WriteFileAtomically(_file, EncodeSettings(_values), problem, options)) {
        Log::Error("Settings: " + problem);
        return false;
    }
    if (onSaved) onSaved();
    return true;
}

// EncodeSettings relies on this check, because the JSON library throws when it dumps a string that
// is not UTF-8. The key is checked first, so the warning about the text can quote it.
bool Settings::Accepts(const std::string& key, const std::string* text) const {
    if (auto at = FirstNonUtf8Byte(key)) {
        Log::Warning("Settings: a key that is not UTF-8 text (byte " + std::to_string(*at) + ") was not stored");
        return false;
    }
    if (text)
        if (auto at = FirstNonUtf8Byte(*text)) {
            Log::Warning("Settings: the text for \"" + key + "\" is not UTF-8 (byte " + std::to_string(*at) +
                         "); not stored");
            return false;
        }
    return true;
}

// Replaces a value of another type as well, and asks for a save even when the new value equals the
// old one.
void Settings::Put(const std::string& key, Value value) {
    _values[key] = std::move(value);
    _pending = true;
}

// The stored type must match, with no conversion: after SetFloat("k", 2), GetInt("k", 7) gives 7
// although HasKey("k") is true.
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
    if (Accepts(key, nullptr)) Put(key, value);
}

void Settings::SetFloat(const std::string& key, float value) {
    if (!Accepts(key, nullptr)) return;
    // JSON has no form for nan or infinity. The library would write null, and the next load would
    // drop the entry.
    if (!std::isfinite(value)) {
        Log::Warning("Settings: \"" + key + "\" cannot hold " + (std::isnan(value) ? "nan" : "an infinite float") +
                     "; not stored");
        return;
    }
    Put(key, value);
}

void Settings::SetString(const std::string& key, const std::string& value) {
    if (Accepts(key, &value)) Put(key, value);
}

void Settings::DeleteKey(const std::string& key) {
    // Deleting a key that is not there causes no save.
    if (_values.erase(key)) _pending = true;
}

void Settings::DeleteAll() {
    _values.clear();
    _pending = true;
}

}  // namespace engine
