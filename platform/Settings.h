#pragma once
// The key-value settings store: int, float and string values by key, kept in
// one file of the data folder.
//
// Writes are read back at once and reach the disk together, atomically (a
// temporary file, then a rename), when the store is flushed: at the end of
// every frame (Scene::Frame flushes the current store), at once on the pause
// and quit notifications, on Flush and when the store is destroyed. So the
// writes of one frame land in one save, or not at all.
//
// A file that cannot be read is set aside as "<file>.corrupt" and the store
// starts empty. A file with some unreadable entries keeps all the others: the
// bad ones are named in a warning and the file as it was is copied aside.
// When the file cannot be set aside, or its folder cannot be searched, the
// store stays in memory only for this run: the file is never written over.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/SettingsCodec.h"

namespace engine {

class Settings {
public:
    // A store kept in `file`. An empty path keeps the store in memory only.
    explicit Settings(std::filesystem::path file = {});
    // Flushes what is pending.
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    bool HasKey(const std::string& key) const;

    // A key or a text that is not UTF-8, or a float that is not finite, is
    // refused with a warning and leaves the store as it was.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes what changed since the last save, in one save. Returns false
    // (with an error logged) when the save failed; true when it succeeded or
    // there was nothing to write.
    bool Flush();
    bool HasPendingWrites() const { return _pending; }

    const std::filesystem::path& File() const { return _file; }
    // False for a memory-only store, whether by choice or because its file
    // could not be read safely.
    bool KeptOnDisk() const { return !_file.empty() && !_memoryOnly; }

    // The largest settings file read; a bigger one is unreadable.
    static constexpr std::size_t MaxFileBytes = 1 << 20;

    // The store of the running game. Until one is installed, a memory-only store answers.
    static Settings& Current();
    static void SetCurrent(Settings* store);

    // Called after each save that reached the file (the game hands the data
    // folder to engine::host::PersistDataFolder then: a browser keeps it).
    std::function<void()> onSaved;

    // Called after the temporary file is written and before it is renamed
    // into place; tests use it to stand for a process killed at that moment.
    static inline std::function<void()> hookBeforeRename;

private:
    using Value = SettingValue;
    void Load();
    std::filesystem::path FreeAsideName() const;
    void SetAside(const std::string& reason);
    void KeepInMemory(const std::string& reason);
    bool Accepts(const std::string& key, const std::string* text) const;
    void Put(const std::string& key, Value value);

    std::filesystem::path _file;
    SettingValues _values;
    bool _pending = false;
    bool _memoryOnly = false;
};

}  // namespace engine
