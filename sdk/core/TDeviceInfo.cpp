/*
 * Builds one record on the first Get and returns that same record until Reset. g_mutex covers the
 * whole filling, so concurrent first callers wait for it and see complete fields. The first-login
 * values go through TData, which makes them outlast the run once the store is saved.
 */
#include "sdk/core/TDeviceInfo.h"

#include <cctype>
#include <ctime>
#include <memory>
#include <mutex>

#include "platform/Application.h"
#include "sdk/core/TData.h"
#include "sdk/core/TTime.h"

namespace {
std::mutex g_mutex;
std::unique_ptr<TDeviceInfo> g_info;

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes; hence the cast.
    for (auto& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string LocalDateTimeNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}
}  // namespace

const TDeviceInfo& TDeviceInfo::Get() {
    std::lock_guard lock(g_mutex);
    if (!g_info) {
        auto info = std::make_unique<TDeviceInfo>();
        using engine::Application;
        info->GameId = Lower(Application::Identifier());
        info->GameName = Lower(Application::ProductName());
        info->Platform = "android";
        info->AppVersion = Lower(Application::Version());
        info->SdkCoreVersion = "2.2.4";
        info->DeviceName = Lower(Application::DeviceName());
        info->DeviceId = Application::DeviceId();
        TData& data = TData::Instance();
        // GetOrSet stores the current time only when the key is absent, so later runs get the
        // first run's value back.
        info->FirstLogInDateTime = data.GetOrSet<std::string>(FirstDateKey, LocalDateTimeNow());
        info->FirstLogInMillis = data.GetOrSet<long long>(CreateDateKey, TTime::CurrentTimeMillis());
        g_info = std::move(info);
    }
    return *g_info;
}

void TDeviceInfo::Reset() {
    std::lock_guard lock(g_mutex);
    g_info.reset();
}
