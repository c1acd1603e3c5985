#pragma once
// Progress of a piece of the SDK's work: its start-up, its gateway exchange.
#include <cstdint>

enum class ExecState : std::int32_t { NotStarted = 0, Processing = 1, Succeed = 2, Failed = 3 };

struct ExecStates {
    // Work may (re)start when it never ran or when it failed.
    static constexpr bool CanStart(ExecState state) {
        return state == ExecState::NotStarted || state == ExecState::Failed;
    }
};
