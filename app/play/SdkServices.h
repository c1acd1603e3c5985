#pragma once
// The maker's SDK in the windowed game: the remote-config stand-in (values
// from "remote_config.json" in the data folder, or from the address in
// WRIGGLE_REMOTE_CONFIG_URL, waited for WRIGGLE_REMOTE_CONFIG_TIMEOUT seconds)
// installed for the run, and the SDK started on the game scene. Lives as long
// as the window does.
#include <memory>

namespace engine {
class Scene;
namespace sim {
class SimRemoteConfig;
}
}  // namespace engine

namespace wriggle_app {

class SdkServices {
public:
    explicit SdkServices(engine::Scene& scene);
    ~SdkServices();
    SdkServices(const SdkServices&) = delete;
    SdkServices& operator=(const SdkServices&) = delete;

private:
    std::unique_ptr<engine::sim::SimRemoteConfig> _remote;
};

}  // namespace wriggle_app
