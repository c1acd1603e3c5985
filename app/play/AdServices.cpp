/*
 * Makes the simulated ad network, mobile ads and analytics the engine's current services for as
 * long as one DesktopAdServices lives. The constructor installs them, Attach adds the components
 * that work with them to a scene, and the destructor takes them out again.
 */
#include "app/play/AdServices.h"

#include "platform/AdNetwork.h"
#include "platform/AnalyticsService.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/MobileAds.h"
#include "platform/Scene.h"
#include "platform/sim/SimServices.h"
#include "platform/sim/TestAdViews.h"

namespace wriggle_app {
namespace {
// A preset name that is not known falls through to the settings file.
engine::SimAdSettings Behaviour(const std::optional<std::string>& preset) {
    if (preset) {
        if (auto settings = engine::SimAdPreset(*preset)) return *settings;
    }
    return engine::LoadSimAdSettings(engine::Application::DataFolder() / engine::kSimAdSettingsFile);
}
}  // namespace

// The network is declared before mobileAds, which is built from its settings; keep that order.
DesktopAdServices::DesktopAdServices(const std::optional<std::string>& preset, For use)
    : network(Behaviour(preset)), mobileAds(network.Settings()), _use(use) {
    engine::AdNetwork::SetCurrent(&network);
    if (use == For::Game) {
        analytics.emplace(engine::Application::DataFolder() / "analytics.jsonl");
        engine::MobileAds::SetCurrent(&mobileAds);
        engine::AnalyticsService::SetCurrent(&*analytics);
    }
    if (preset) engine::Log::Info("Ads: test ads behave as \"" + *preset + "\" for this run");
}

// The pointers are cleared before the members they point to are destroyed.
DesktopAdServices::~DesktopAdServices() {
    engine::AnalyticsService::SetCurrent(nullptr);
    engine::MobileAds::SetCurrent(nullptr);
    engine::AdNetwork::SetCurrent(nullptr);
}

// The component gets plain pointers to this object's members, so this object has to outlive the
// scene.
engine::SimServices& DesktopAdServices::Attach(engine::Scene& scene) {
    auto& services = scene.CreateObject("[TestAdServices]").AddComponent<engine::SimServices>();
    services.network = &network;
    if (_use == For::Game) services.mobileAds = &mobileAds;
    services.Object().AddComponent<engine::TestAdViews>().services = &services;
    scene.KeepOnSceneChange(services.Object());
    return services;
}

}  // namespace wriggle_app
