#pragma once
#include <chrono>
#include <cstdint>

struct TTime {
    // The current UTC time in milliseconds since 1970-01-01.
    static std::int64_t CurrentTimeMillis() {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
};
