#include "sdk/config/TConfigInit.h"

#include <memory>

#include "sdk/config/SendConfig.h"
#include "sdk/config/TesselConfig.h"
#include "sdk/config/TesselSettings.h"
#include "sdk/core/CoreLogger.h"
#include "sdk/core/TAction.h"
#include "sdk/core/TData.h"

engine::Routine TConfigInit::Init() {
    TesselConfig::InitConfig();
    auto action = std::make_shared<UnitAction>([] { UpdateFromWeb(); });
    TAction::Schedule(action);
    while (!action->Done()) co_await engine::NextFrame{};
}

void TConfigInit::UpdateFromWeb() {
    SendConfig request;
    ReceiveConfig answer;
    std::string error;
    if (!request.Connect(answer, error)) {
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
    MainThreadAction::RunOnMainThread([] { TesselConfig::OnUpdateFromNet.Raise(nullptr, {}); });
}
