/*
 * Keeps a map from keys to JSON texts and carries it between memory and one file. The constructor
 * fills the map through Load and ParseFile, and SaveData writes it back as a single object whose
 * values are strings that themselves hold JSON. _mutex guards the map; _saveMutex, taken before
 * it, puts writers in line. The process-wide instance has a mutex of its own.
 */
#include "sdk/core/TData.h"

#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/FileAside.h"
#include "platform/FileRead.h"
#include "platform/Resources.h"
#include "sdk/core/CoreLogger.h"

using nlohmann::json;

namespace {
// The kind of the JSON value is checked before the conversion because the library converts between
// number kinds silently: "2.5" asked for as an int would come out as 2. On false, `out` is left
// untouched.
template <class T>
bool DecodeAs(const std::string& text, T& out) {
    // With exceptions turned off, a text that does not parse comes back as a discarded value
    // instead of a throw.
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded()) return false;
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) return false;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) return false;
    } else if constexpr (std::is_integral_v<T>) {
        if (!value.is_number_integer()) return false;
        // The parser holds non-negative integers as unsigned, so each sign gets its own
        // comparison. For example, 3000000000 is above 2147483647 and is refused for int, but fits
        // long long.
        if (value.is_number_unsigned()) {
            if (value.get<unsigned long long>() > (unsigned long long)std::numeric_limits<T>::max()) return false;
        } else {
            long long v = value.get<long long>();
            if (v < (long long)std::numeric_limits<T>::min() || v > (long long)std::numeric_limits<T>::max())
                return false;
        }
    } else {
        // A double accepts integers too, so "5" reads as 5.0.
        if (!value.is_number()) return false;
    }
    out = value.get<T>();
    return true;
}
std::unique_ptr<TData>& InstanceSlot() {
    static std::unique_ptr<TData> instance;
    return instance;
}
std::mutex g_instanceMutex;
}  // namespace

// Defines both halves of the codec for one type; using TDataCodec with a type not listed below
// fails at link time. The `replace` handler puts U+FFFD in place of invalid UTF-8, where the
// default would throw.
#define TDATA_CODEC(T)                                                                          \
    template <>                                                                                 \
    std::string TDataCodec<T>::Encode(const T& value) {                                         \
        return json(value).dump(-1, ' ', false, json::error_handler_t::replace);               \
    }                                                                                           \
    template <>                                                                                 \
    bool TDataCodec<T>::Decode(const std::string& text, T& out) {                               \
        return DecodeAs<T>(text, out);                                                          \
    }
TDATA_CODEC(int)
TDATA_CODEC(long long)
TDATA_CODEC(double)
TDATA_CODEC(bool)
TDATA_CODEC(std::string)
#undef TDATA_CODEC

TData::TData() : _path(_file.Path()) { Load(); }

TData& TData::Instance() {
    std::lock_guard lock(g_instanceMutex);
    auto& slot = InstanceSlot();
    // Tested and built under the lock, so threads racing on the first call share one store, loaded
    // once.
    if (!slot) slot = std::make_unique<TData>();
    return *slot;
}

// Changes not yet written by SaveData are lost, and a reference from an earlier Instance() must
// not be used after this.
void TData::ResetInstance() {
    std::lock_guard lock(g_instanceMutex);
    InstanceSlot().reset();
}

bool TData::ParseFile(const std::string& text, const std::string& origin, std::map<std::string, std::string>& out,
                      std::string& error) {
    json doc;
    if (!engine::Resources::ParseJson(text, origin, doc)) {
        error = origin + " is not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = origin + " does not hold a JSON object of keys to values";
        return false;
    }
    // Filled aside and moved to `out` only at the end, so a bad entry halfway through leaves the
    // caller's map as it was.
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : doc.items()) {
        if (value.is_null()) continue;
        // The number 7 is stored as {"coins":"7"}. A bare {"coins":7} makes the whole file
        // unreadable, not just that entry.
        if (!value.is_string()) {
            error = origin + ": the value of \"" + key + "\" is not a JSON text";
            return false;
        }
        values[key] = value.get<std::string>();
    }
    out = std::move(values);
    return true;
}

void TData::Load() {
    const engine::FileRead read = engine::ReadFileLimited(_path, MaxFileBytes);
    // No file yet is the normal first start: the map stays empty and nothing is set aside.
    if (read.status == engine::FileReadStatus::Missing) return;
    std::string error;
    std::map<std::string, std::string> values;
    if (!read.Ok())
        error = read.error;
    else if (ParseFile(read.text, _path.string(), values, error)) {
        std::lock_guard lock(_mutex);
        _cache = std::move(values);
        return;
    }
    std::string problem;
    if (engine::KeepFileAside(_path, "TData", error, problem).empty()) {
        // Nothing may replace a file that could not be set aside.
        _memoryOnly = true;
        CoreLogger::Error("TData: " + problem + "; the SDK's store is kept in memory only until the game ends");
    }
}

bool TData::HasKey(const std::string& key) const {
    std::lock_guard lock(_mutex);
    return _cache.count(key) != 0;
}

void TData::Delete(const std::string& key) {
    std::lock_guard lock(_mutex);
    _cache.erase(key);
}

std::optional<std::string> TData::GetText(const std::string& key) const {
    std::lock_guard lock(_mutex);
    auto it = _cache.find(key);
    if (it == _cache.end()) return std::nullopt;
    return it->second;
}

void TData::SaveText(const std::string& key, std::string jsonText) {
    std::lock_guard lock(_mutex);
    _cache[key] = std::move(jsonText);
}

bool TData::SaveData() {
    // One writer at a time, each with the map as it is when its turn comes,
    // so the file always ends as the newest whole map.
    std::lock_guard save(_saveMutex);
    json doc = json::object();
    {
        // The map is locked only while it is copied, so other threads can use the store during the
        // slower disk write.
        std::lock_guard lock(_mutex);
        for (const auto& [key, value] : _cache) doc[key] = value;
    }
    if (_memoryOnly) return false;
    std::string problem;
    if (!engine::WriteFileAtomically(_path, doc.dump(-1, ' ', false, json::error_handler_t::replace), problem)) {
        CoreLogger::Error("TData: " + problem);
        return false;
    }
    return true;
}

void TData::OnPostStop() { Instance().SaveData(); }
