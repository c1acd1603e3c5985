/*
 * Runs an action once after a delay, in a routine that owns the action by value.
 */
#include "framework/KESMono.h"

engine::RoutineHandle KESMono::DoItAfter(float after, std::function<void()> action) {
    return StartRoutine(EnumDoItAfter(after, std::move(action)));
}

engine::Routine KESMono::EnumDoItAfter(float after, std::function<void()> action) {
    co_await engine::WaitSeconds{after};
    if (action) action();
}
