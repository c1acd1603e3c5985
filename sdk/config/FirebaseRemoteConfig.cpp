/*
 * Runs a fetch and brings its end to the main thread, where the values are activated, read into
 * the fields and announced. Both ways out of fetch, with or without a service, post the same
 * Complete step, so callers see one order of events. The single instance is created on first use
 * and looked up again when the posted step runs.
 */
#include "sdk/config/FirebaseRemoteConfig.h"

#include <memory>

#include "platform/Log.h"
#include "platform/RemoteConfig.h"
#include "platform/Threads.h"

namespace {
std::unique_ptr<FirebaseRemoteConfig>& Slot() {
    static std::unique_ptr<FirebaseRemoteConfig> instance;
    return instance;
}
}  // namespace

FirebaseRemoteConfig& FirebaseRemoteConfig::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<FirebaseRemoteConfig>();
    return *slot;
}

// References obtained from Instance earlier dangle after this, and the subscribers go with the old
// instance.
void FirebaseRemoteConfig::ResetInstance() { Slot().reset(); }

void FirebaseRemoteConfig::fetch(std::function<void(bool)> completionHandler) {
    engine::RemoteConfigService* service = engine::RemoteConfigService::Current();
    if (!service) {
        engine::Log::Warning("Remote config: no service to fetch from");
        // Posted rather than called, so that the handler does not run inside fetch itself.
        engine::MainThreadQueue::Post([completionHandler] { Instance().Complete(false, completionHandler); });
        return;
    }
    // The service ends on a thread of its own; what follows touches the
    // game, so it goes to the main thread first.
    service->Fetch(0.0, [completionHandler](engine::RemoteTaskStatus status) {
        const bool succeeded = status == engine::RemoteTaskStatus::Succeeded;
        engine::MainThreadQueue::Post(
            [succeeded, completionHandler] { Instance().Complete(succeeded, completionHandler); });
    });
}

void FirebaseRemoteConfig::Complete(bool succeeded, const std::function<void(bool)>& completionHandler) {
    // A failure is reported before the fields are refreshed, a success only after, so a handler
    // given true can already read the new values.
    if (!succeeded && completionHandler) completionHandler(false);
    // Activation and reading also follow a failed fetch; the fields are then refreshed from
    // whatever the service holds.
    if (engine::RemoteConfigService* service = engine::RemoteConfigService::Current()) service->Activate();
    RefrectProperties();
    if (succeeded && completionHandler) completionHandler(true);
    // The loop runs over a copy, since a subscriber that adds to OnFetchComplete could otherwise
    // invalidate the iteration.
    std::vector<std::function<void()>> subscribers = OnFetchComplete;
    for (auto& subscriber : subscribers)
        if (subscriber) subscriber();
}

void FirebaseRemoteConfig::RefrectProperties() {
    engine::RemoteConfigService* service = engine::RemoteConfigService::Current();
    // Without a service each key reads as empty, which also replaces the initial "0.0.1" of the
    // config version.
    auto read = [service](const char* key) { return service ? service->GetString(key) : std::string(); };
    _ConfigVersion = read("version");
    engine::Log::Info("config version = " + _ConfigVersion);
    _MinVersion = read("f_core_popupUpdate_minVersion_android");
    _TargetVersion = read("f_core_popupUpdate_targetVersion_android");
    engine::Log::Info("min version = " + _MinVersion);
    engine::Log::Info("target version = " + _TargetVersion);
}
