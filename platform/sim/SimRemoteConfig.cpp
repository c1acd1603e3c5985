/*
 * Plays a remote-config service in two steps: Fetch brings values into the fetched map, and
 * Activate copies them to the active map, the only one GetString reads. Both maps live in a State
 * behind a mutex, since fetches may complete on a worker thread. Running fetches share ownership
 * of that State, so they can finish after the SimRemoteConfig object is gone. Callbacks are called
 * with the mutex released.
 */
#include "platform/sim/SimRemoteConfig.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/FileRead.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Threads.h"
#include "platform/WebClient.h"

namespace engine::sim {
using nlohmann::json;

struct SimRemoteConfig::State {
    SimRemoteConfigOptions options;
    mutable std::mutex mutex;
    std::map<std::string, std::string> fetched;
    std::map<std::string, std::string> active;
    bool hasFetched = false;
    bool analytics = false;
    int fetches = 0;
};

bool ParseRemoteValues(const std::string& text, const std::string& origin, std::map<std::string, std::string>& out,
                       std::string& error) {
    json doc;
    if (!Resources::ParseJson(text, origin, doc)) {
        error = origin + ": not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = origin + ": the values must be one JSON object of keys to values";
        return false;
    }
    // Values gather in a local map, so one bad entry rejects the whole text and leaves `out` as it
    // was.
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : doc.items()) {
        // Strings are taken as they are, because dump would keep their JSON quotes; 1.5 becomes
        // "1.5" and true becomes "true". Null, lists and nested objects are refused.
        if (value.is_string())
            values[key] = value.get<std::string>();
        else if (value.is_number() || value.is_boolean())
            values[key] = value.dump();
        else {
            error = origin + ": the value of \"" + key + "\" must be text, a number or a bool";
            return false;
        }
    }
    out = std::move(values);
    return true;
}

SimRemoteConfig::SimRemoteConfig(SimRemoteConfigOptions options) : _state(std::make_shared<State>()) {
    _state->options = std::move(options);
    if (_state->options.url.empty() && _state->options.file.empty()) _state->options.file = DefaultFile();
}

std::filesystem::path SimRemoteConfig::DefaultFile() { return Application::DataFolder() / "remote_config.json"; }

void SimRemoteConfig::CheckAndFixDependencies(std::function<void(bool)> done) {
    // The answer is always true, but it arrives on a pool thread, so the handler must not assume
    // the caller's thread.
    ThreadPool::Shared().Submit([done = std::move(done)] {
        if (done) done(true);
    });
}

void SimRemoteConfig::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(_state->mutex);
    _state->analytics = enabled;
}

bool SimRemoteConfig::AnalyticsCollectionEnabled() const {
    std::lock_guard lock(_state->mutex);
    return _state->analytics;
}

int SimRemoteConfig::FetchCount() const {
    std::lock_guard lock(_state->mutex);
    return _state->fetches;
}

void SimRemoteConfig::Fetch(double /*cacheExpirySeconds: the stand-in always asks its server*/,
                            std::function<void(RemoteTaskStatus)> done) {
    std::shared_ptr<State> state = _state;
    // The end of the fetch, whatever read the values: they are kept when they parse.
    auto fetched = [state, done = std::move(done)](bool read, const std::string& text, const std::string& origin,
                                                   std::string error) {
        std::map<std::string, std::string> values;
        // Parsing happens before the lock is taken, so readers wait only for the map to be moved
        // in. A failed read skips the parse and keeps the error it came with.
        bool ok = read && ParseRemoteValues(text, origin, values, error);
        {
            std::lock_guard lock(state->mutex);
            // Failed fetches count too. They leave earlier fetched values in place, still waiting
            // for Activate.
            ++state->fetches;
            if (ok) {
                state->fetched = std::move(values);
                state->hasFetched = true;
            }
        }
        if (!ok) Log::Warning("Remote config: the fetch failed: " + error);
        // Called after the lock's scope has ended: a handler will often call Activate or
        // GetString, and locking this non-recursive mutex twice on one thread would deadlock.
        if (done) done(ok ? RemoteTaskStatus::Succeeded : RemoteTaskStatus::Faulted);
    };
    // Read without the lock, since the options are written only in the constructor.
    const SimRemoteConfigOptions& o = state->options;
    if (!o.url.empty()) {
        WebRequest request;
        request.url = o.url;
        request.allowPlainHttp = true;
        request.caFile = o.caFile;
        request.timeoutSeconds = o.timeoutSeconds;
        WebClient::SendAsync(request, [fetched = std::move(fetched), origin = "remote config at " + o.url](
                                          WebResponse response) {
            fetched(response.ok, response.body, origin, response.ok ? "" : origin + ": " + response.error);
        });
        return;
    }
    ThreadPool::Shared().Submit([fetched = std::move(fetched), file = o.file] {
        const std::string origin = file.string();
        FileRead read = ReadFileLimited(file, 1024 * 1024);
        // A missing file is passed on as "{}", which parses to an empty map. The next Activate
        // then clears the active values, whereas a file that cannot be read leaves them alone.
        if (read.Ok())
            fetched(true, read.text, origin, "");
        else if (read.status == FileReadStatus::Missing)
            fetched(true, "{}", origin, "");
        else
            fetched(false, "", origin, origin + " " + read.error);
    });
}

void SimRemoteConfig::Activate(std::function<void()> done) {
    {
        std::lock_guard lock(_state->mutex);
        // Without a new fetch the active values stay, so calling Activate twice is harmless. The
        // handler runs either way, on the caller's thread, before Activate returns.
        if (_state->hasFetched) {
            _state->active = _state->fetched;
            _state->hasFetched = false;
        }
    }
    if (done) done();
}

// Returns a copy, as another thread may replace the map once the lock is released. An unknown key
// and a key with empty text look the same to the caller.
std::string SimRemoteConfig::GetString(const std::string& key) const {
    std::lock_guard lock(_state->mutex);
    auto it = _state->active.find(key);
    return it == _state->active.end() ? std::string() : it->second;
}

}  // namespace engine::sim
