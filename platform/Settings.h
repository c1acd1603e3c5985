#pragma once
// The key-value settings store: int, float and string values by key, kept in
// one file of the data folder. Every change reaches the disk before the call
// returns, atomically (a temporary file, then a rename).
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

class Settings {
public:
    // A store kept in `file`. An empty path keeps the store in memory only.
    explicit Settings(std::filesystem::path file = {});

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    bool HasKey(const std::string& key) const;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    const std::filesystem::path& File() const { return _file; }

    // The store of the running game. Until one is installed, a memory-only store answers.
    static Settings& Current();
    static void SetCurrent(Settings* store);

    // Called after the temporary file is written and before it is renamed
    // into place; tests use it to stand for a process killed at that moment.
    static inline std::function<void()> hookBeforeRename;

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    void Save() const;

    std::filesystem::path _file;
    std::map<std::string, Value> _values;
};

}  // namespace engine
