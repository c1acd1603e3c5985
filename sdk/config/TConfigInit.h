#pragma once
// The SDK's start-up step for the A/B-testing records: build the registry
// from the stored answer, then ask the gateway on a worker and wait for the
// exchange to end (it may fail: the records then keep what they had).
#include "platform/Routine.h"
#include "sdk/core/TInterfaces.h"

class TConfigInit : public ITInit {
public:
    engine::Routine Init() override;
    // The exchange itself, on the calling thread (a worker).
    static void UpdateFromWeb();
};
