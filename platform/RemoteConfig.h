#pragma once
// The remote-configuration and platform-services SDK, as far as the game uses
// it: a dependency check, the analytics collection switch, a fetch of remote
// values, their activation, and reading a value by key. The service completes
// its asynchronous work on threads of its own; callers hand results to the
// main thread themselves.
#include <functional>
#include <string>

namespace engine {

enum class RemoteTaskStatus { Succeeded, Cancelled, Faulted };

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;

    // Checks (and fixes) what the platform needs; `done` gets whether it is available.
    virtual void CheckAndFixDependencies(std::function<void(bool available)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    // Fetches the values from the server; values older than `cacheExpirySeconds`
    // are fetched again (0: always).
    virtual void Fetch(double cacheExpirySeconds, std::function<void(RemoteTaskStatus)> done) = 0;
    // Makes the last fetched values the ones GetString reads; `done` may be empty.
    virtual void Activate(std::function<void()> done = {}) = 0;
    // The active value of `key` as text; empty text for a key the service lacks.
    virtual std::string GetString(const std::string& key) const = 0;

    // The service of the running game (none until one is installed).
    static RemoteConfigService* Current();
    static void SetCurrent(RemoteConfigService* service);
};

}  // namespace engine
