#pragma once
// What the SDK's start-up finds and runs.
#include "platform/Routine.h"

// Anything the start-up obtains.
class ITMainInit {
public:
    virtual ~ITMainInit() = default;
};

// An always-on service, told when the game continues and after it stops.
class ITEssential : public virtual ITMainInit {
public:
    virtual void OnPreContinue() = 0;
    virtual void OnPostStop() = 0;
};

// A start-up step: a routine run to its end before the next step starts.
class ITInit : public virtual ITMainInit {
public:
    virtual engine::Routine Init() = 0;
};
