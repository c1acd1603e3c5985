#pragma once
// The framework's behaviour base: one operation that runs an action after a
// delay of game time, as a routine of this component. Stopping the
// component's routines, or deactivating its object, before the time is up
// cancels the action.
#include <functional>

#include "platform/Component.h"
#include "platform/Routine.h"

class KESMono : public engine::Component {
public:
    // Starts EnumDoItAfter on this component.
    engine::RoutineHandle DoItAfter(float after, std::function<void()> action);
    // Waits `after` seconds of game time, then calls `action` (when set) once.
    engine::Routine EnumDoItAfter(float after, std::function<void()> action);
};
