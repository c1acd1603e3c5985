#include "app/play/SdkServices.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/Log.h"
#include "platform/RemoteConfig.h"
#include "platform/sim/SimRemoteConfig.h"
#include "sdk/config/TesselSdk.h"

namespace wriggle_app {

SdkServices::SdkServices(engine::Scene& scene) {
    engine::sim::SimRemoteConfigOptions options;
    if (const char* url = std::getenv("WRIGGLE_REMOTE_CONFIG_URL")) options.url = url;
    if (const char* timeout = std::getenv("WRIGGLE_REMOTE_CONFIG_TIMEOUT")) {
        char* end = nullptr;
        const double seconds = std::strtod(timeout, &end);
        // The whole text must be a number: "5" and "2.5" pass, "5s" and "0" keep the default and
        // log a warning.
        if (end != timeout && *end == '\0' && std::isfinite(seconds) && seconds > 0.0 &&
            seconds <= 3600.0)
            options.timeoutSeconds = seconds;
        else
            engine::Log::Warning(std::string("WRIGGLE_REMOTE_CONFIG_TIMEOUT: \"") + timeout +
                                 "\" is not a number of seconds above 0 and up to 3600; the remote config waits " +
                                 std::to_string(int(options.timeoutSeconds)) + " s");
    }
    _remote = std::make_unique<engine::sim::SimRemoteConfig>(options);
    engine::RemoteConfigService::SetCurrent(_remote.get());
    StartTesselSdk(scene);
}

// Runs before `_remote` is destroyed, so the current pointer does not dangle.
SdkServices::~SdkServices() { engine::RemoteConfigService::SetCurrent(nullptr); }

}  // namespace wriggle_app
