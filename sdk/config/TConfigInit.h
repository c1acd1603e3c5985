#pragma once
// The SDK's start-up step for the A/B-testing records: build the registry
// from the stored answer, then ask the gateway in the background and wait for
// the exchange to end (it may fail: the records then keep what they had).
#include <string>

#include "platform/Routine.h"
#include "sdk/config/ConfigObject.h"
#include "sdk/core/TInterfaces.h"

class TConfigInit : public ITInit {
public:
    engine::Routine Init() override;
    // What the exchange's end changes, on the main thread: the records, the
    // stored answer and the exchange's state.
    static void Apply(bool ok, const ReceiveConfig& answer, const std::string& error);
};
