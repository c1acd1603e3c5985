#pragma once
// The SDK's key-value store: text keys to the JSON text of each value, kept
// in memory by a map that any thread may use, and written as one JSON object
// to <data folder>/data/Sdk/Data.txt by SaveData, which the SDK calls
// whenever the game stops. The write is atomic (a temporary file, then a
// rename); a file that cannot be read is moved aside as "Data.txt.corrupt"
// and the store starts empty, so no later save overwrites it.
//
// Typed operations read and write int, long long, double, bool and
// std::string; a stored text that does not parse as the asked type reads as
// absent for Get*, and as the default for Compute. The functions given to
// Compute* run under the store's lock: they must not use the store.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "sdk/core/TFile.h"
#include "sdk/core/TInterfaces.h"

// JSON text of a value and back; defined for the types listed above.
template <class T>
struct TDataCodec {
    static std::string Encode(const T& value);
    static bool Decode(const std::string& text, T& out);
};

class TData : public ITEssential {
public:
    static constexpr const char* DataFile = "Sdk/Data";
    // A bigger file is not read (it is kept aside as unreadable).
    static constexpr std::size_t MaxFileBytes = 8 * 1024 * 1024;

    // Loads the store from its file.
    TData();
    // The store of the process, created (and loaded) on first use.
    static TData& Instance();
    // Forgets the store of the process; the next Instance() loads the file
    // again, as a new run of the game would.
    static void ResetInstance();

    template <class T>
    T GetOrDefault(const std::string& key, const T& defaultValue) const {
        std::optional<std::string> text = GetText(key);
        T value;
        if (text && TDataCodec<T>::Decode(*text, value)) return value;
        return defaultValue;
    }
    template <class T>
    T GetOrSet(const std::string& key, const T& valueIfNotExist) {
        std::lock_guard lock(_mutex);
        auto it = _cache.find(key);
        T value;
        if (it != _cache.end() && TDataCodec<T>::Decode(it->second, value)) return value;
        if (it == _cache.end()) _cache.emplace(key, TDataCodec<T>::Encode(valueIfNotExist));
        return valueIfNotExist;
    }
    bool HasKey(const std::string& key) const;
    template <class T>
    void ComputeIfPresent(const std::string& key, const std::function<T(const T&)>& function) {
        std::lock_guard lock(_mutex);
        auto it = _cache.find(key);
        T value;
        if (it != _cache.end() && TDataCodec<T>::Decode(it->second, value) && function)
            it->second = TDataCodec<T>::Encode(function(value));
    }
    template <class T>
    void ComputeIfAbsent(const std::string& key, const std::function<T()>& function) {
        std::lock_guard lock(_mutex);
        if (!_cache.count(key) && function) _cache.emplace(key, TDataCodec<T>::Encode(function()));
    }
    // Calls the function with (present and readable?, stored value or `defaultValue`).
    template <class T>
    void Compute(const std::string& key, const std::function<T(bool, const T&)>& function, const T& defaultValue = T{}) {
        if (!function) return;
        std::lock_guard lock(_mutex);
        auto it = _cache.find(key);
        T value;
        bool present = it != _cache.end() && TDataCodec<T>::Decode(it->second, value);
        _cache[key] = TDataCodec<T>::Encode(function(present, present ? value : defaultValue));
    }
    template <class T>
    void Save(const std::string& key, const T& value) {
        SaveText(key, TDataCodec<T>::Encode(value));
    }
    void Delete(const std::string& key);

    // The stored JSON text itself.
    std::optional<std::string> GetText(const std::string& key) const;
    void SaveText(const std::string& key, std::string jsonText);

    // Writes the whole map to the file. False, with an error logged, when it could not.
    bool SaveData();

    std::filesystem::path FilePath() const { return _path; }

    // ITEssential: the store goes to disk after every stop.
    void OnPreContinue() override {}
    void OnPostStop() override;

    // Reads a store file's text: one JSON object of keys to JSON texts;
    // entries whose value is null are dropped. False, with `error` naming
    // `origin` and the problem, for anything else.
    static bool ParseFile(const std::string& text, const std::string& origin, std::map<std::string, std::string>& out,
                          std::string& error);

private:
    void Load();

    mutable std::mutex _mutex;
    std::map<std::string, std::string> _cache;
    std::mutex _saveMutex;
    TFile _file{DataFile};
    std::filesystem::path _path;
    bool _memoryOnly = false;  // an unreadable file could not be set aside
};
