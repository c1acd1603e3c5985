#pragma once
// Identifiers of the application and the device, filled on first use.
// FirstLogInDateTime and FirstLogInMillis are kept in the SDK's store
// ("FIRST_DATE", "CREATE_DATE"), set once on the very first start.
#include <cstdint>
#include <string>

struct TDeviceInfo {
    std::string GameId;        // the application identifier, lower case
    std::string GameName;      // the product name, lower case
    std::string Platform;      // "android"
    std::string AppVersion;    // lower case
    std::string SdkCoreVersion;
    std::string DeviceName;    // lower case
    std::string DeviceId;
    std::string FirstLogInDateTime;  // local date-time, "2026-12-24T18:23:42"
    std::int64_t FirstLogInMillis = 0;

    static const TDeviceInfo& Get();
    // Fills it again on the next Get (a new run of the game).
    static void Reset();

    static constexpr const char* FirstDateKey = "FIRST_DATE";
    static constexpr const char* CreateDateKey = "CREATE_DATE";
};
