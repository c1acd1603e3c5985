/*
 * Keeps a single component alive across scene changes and has it start the remote-config service's
 * dependency check.
 */
#include "sdk/config/FireBaseInit.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RemoteConfig.h"
#include "platform/Scene.h"

void FireBaseInit::Awake() {
    // The test comes first so that a second copy leaves without replacing the registered instance
    // or starting another check.
    if (_instance) {
        GetScene().Destroy(&Object());
        return;
    }
    _instance = engine::Handle<FireBaseInit>(this);
    GetScene().KeepOnSceneChange(Object());
    engine::RemoteConfigService* service = engine::RemoteConfigService::Current();
    if (!service) {
        engine::Log::Warning("FireBaseInit: no remote-config service");
        return;
    }
    // The continuation may run on any thread; it only flips the service's switch.
    service->CheckAndFixDependencies([](bool) {
        if (engine::RemoteConfigService* s = engine::RemoteConfigService::Current()) s->SetAnalyticsCollectionEnabled(true);
    });
}
