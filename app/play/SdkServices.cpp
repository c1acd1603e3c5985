#include "app/play/SdkServices.h"

#include <cstdlib>

#include "platform/RemoteConfig.h"
#include "platform/sim/SimRemoteConfig.h"
#include "sdk/config/TesselSdk.h"

namespace wriggle_app {

SdkServices::SdkServices(engine::Scene& scene) {
    engine::sim::SimRemoteConfigOptions options;
    if (const char* url = std::getenv("WRIGGLE_REMOTE_CONFIG_URL")) options.url = url;
    _remote = std::make_unique<engine::sim::SimRemoteConfig>(options);
    engine::RemoteConfigService::SetCurrent(_remote.get());
    StartTesselSdk(scene);
}

SdkServices::~SdkServices() { engine::RemoteConfigService::SetCurrent(nullptr); }

}  // namespace wriggle_app
