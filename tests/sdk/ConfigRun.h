#pragma once
// One run of the game for the tests of the SDK's configuration: the core's
// run (SdkRun) plus the records, the remote values and the settings
// forgotten, the registration lists in place.
#include "SdkRun.h"
#include "platform/RemoteConfig.h"
#include "platform/Template.h"
#include "platform/Threads.h"
#include "platform/WebClient.h"
#include "sdk/config/FirebaseRemoteConfig.h"
#include "sdk/config/TesselConfig.h"
#include "sdk/config/TesselSdk.h"
#include "sdk/config/TesselSettings.h"

namespace sdk_testing {

inline void ForgetConfigRun() {
    // Work of the last run still on a worker finishes first.
    engine::ThreadPool::Shared().WaitIdle();
    engine::MainThreadQueue::RunPending();
    TesselConfig::ResetForNewRun();
    TesselConfig::OnUpdateFromNet.Clear();
    FirebaseRemoteConfig::ResetInstance();
    engine::RemoteConfigService::SetCurrent(nullptr);
    TesselSettings::Set(TesselSettings{});
    engine::WebClient::ResetCancel();
}

struct ConfigRun {
    explicit ConfigRun(const std::filesystem::path& dataFolder, const TesselSettings& settings = {},
                       const std::string& language = "en")
        : core((ForgetConfigRun(), dataFolder), language) {
        TesselSettings::Set(settings);
        engine::RegisterEngineComponents();  // the popup's template is made of the UI's components
        RegisterTesselSdk();
    }
    ~ConfigRun() { ForgetConfigRun(); }
    SdkRun core;
};

}  // namespace sdk_testing
