#include "sdk/config/TConfigInit.h"

#include <memory>

#include "sdk/config/SendConfig.h"
#include "sdk/config/TesselConfig.h"
#include "sdk/config/TesselSettings.h"
#include "sdk/core/CoreLogger.h"
#include "sdk/core/TData.h"

engine::Routine TConfigInit::Init() {
    TesselConfig::InitConfig();
    // Shared with the answer, which may come after this routine is gone.
    auto answered = std::make_shared<bool>(false);
    SendConfig().Connect([answered](bool ok, const ReceiveConfig& answer, const std::string& error) {
        Apply(ok, answer, error);
        *answered = true;
    });
    while (!*answered) co_await engine::NextFrame{};
}

void TConfigInit::Apply(bool ok, const ReceiveConfig& answer, const std::string& error) {
    if (!ok) {
        TesselConfig::UpdateFromNet = ExecState::Failed;
        // A build without a gateway is offline by choice; anything else is a fault worth a warning.
        if (TesselSettings::Current().gatewayHost.empty())
            CoreLogger::Info("A/B testing: " + error);
        else
            CoreLogger::Warning("A/B testing: " + error);
        return;
    }
    TesselConfig::UpdateFromReceivedConfigObjList(answer.Configs);
    TesselConfig::SetRunningAbTesting(answer.RunningAbTesting);
    TesselConfig::UpdateFromNet = ExecState::Succeed;
    TData::Instance().SaveText(TesselConfig::Config, answer.ToJson());
    TesselConfig::OnUpdateFromNet.Raise(nullptr, {});
}
