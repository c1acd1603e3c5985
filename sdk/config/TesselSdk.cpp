#include "sdk/config/TesselSdk.h"

#include "platform/Scene.h"
#include "sdk/config/CorePopupForceUpdate.h"
#include "sdk/config/FireBaseInit.h"
#include "sdk/config/ForceUpdateConfig.h"
#include "sdk/config/TConfigInit.h"
#include "sdk/config/TesselConfig.h"
#include "sdk/config/TesselPopupForceUpdate.h"
#include "sdk/core/PlayerParams.h"
#include "sdk/core/TesselMain.h"

void RegisterTesselSdk() {
    TesselMain::RegisterPlain<TConfigInit>("TConfigInit");
    TesselConfig::Register<ForceUpdateConfig>();
    TesselPopupForceUpdate::RegisterComponent();
    PlayerParams::RunningAbTestingSource = [] { return TesselConfig::RunningAbTesting(); };
    PlayerParams::TestingConfigsSource = [] {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const ConfigObject& c : TesselConfig::TestingConfigs().value_or(std::vector<ConfigObject>{}))
            pairs.emplace_back(c.Name, c.ValueText());
        return pairs;
    };
}

void StartTesselSdk(engine::Scene& scene) {
    RegisterTesselSdk();
    CorePopupForceUpdate::Init();
    TesselMain::Init(scene);
    if (!FireBaseInit::Instance()) scene.CreateObject("FireBase").AddComponent<FireBaseInit>();
}
