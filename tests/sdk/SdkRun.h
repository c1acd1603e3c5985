#pragma once
// One run of the game for the SDK's tests: a data folder of its own and the
// SDK's process state forgotten, so that a second SdkRun on the same folder
// is the next start of the same installation.
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/Application.h"
#include "platform/FrameDriver.h"
#include "platform/Log.h"
#include "sdk/core/PlayerParams.h"
#include "sdk/core/TData.h"
#include "sdk/core/TDeviceInfo.h"
#include "sdk/core/TesselMain.h"

namespace sdk_testing {

inline void ForgetRun() {
    TesselMain::ResetForNewRun();
    TData::ResetInstance();
    TDeviceInfo::Reset();
    PlayerParams::Reset();
}

struct SdkRun {
    explicit SdkRun(const std::filesystem::path& dataFolder, const std::string& language = "en") {
        ForgetRun();
        engine::ApplicationOptions options;
        options.dataFolder = dataFolder;
        options.language = language;
        engine::Application::Init(options);
        engine::Log::Clear();
    }
    ~SdkRun() { ForgetRun(); }
    SdkRun(const SdkRun&) = delete;
    SdkRun& operator=(const SdkRun&) = delete;
};

// Steps frames until `done`, giving workers real time between frames; false
// when `done` is still false after `realSeconds`. For work on other threads,
// whose pace fixed steps cannot set.
inline bool StepUntilReal(engine::FixedStepDriver& driver, const std::function<bool()>& done,
                          double realSeconds = 20.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        driver.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace sdk_testing
