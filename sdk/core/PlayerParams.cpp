#include "sdk/core/PlayerParams.h"

#include <mutex>

#include "sdk/core/TData.h"
#include "sdk/core/TDeviceInfo.h"

namespace {
std::mutex g_mutex;
std::optional<int> g_session;
std::optional<std::string> g_variable;
std::optional<std::string> g_value;

int StoredInt(const char* key) { return TData::Instance().GetOrSet<int>(key, 0); }
}  // namespace

std::string PlayerParams::AccountID() {
    return TData::Instance().GetOrDefault<std::string>(AccountIDKey, TDeviceInfo::Get().DeviceId);
}
void PlayerParams::SetAccountID(const std::string& value) { TData::Instance().Save(AccountIDKey, value); }
std::string PlayerParams::FirstLoginDate() {
    return TData::Instance().GetOrDefault<std::string>(FirstLoginDateKey, TDeviceInfo::Get().FirstLogInDateTime);
}
void PlayerParams::SetFirstLoginDate(const std::string& value) { TData::Instance().Save(FirstLoginDateKey, value); }
int PlayerParams::MaxPassedLevel() { return StoredInt(MaxPassedLevelKey); }
void PlayerParams::SetMaxPassedLevel(int value) { TData::Instance().Save(MaxPassedLevelKey, value); }
int PlayerParams::InterstitialAdCount() { return StoredInt(InterstitialAdCountKey); }
void PlayerParams::SetInterstitialAdCount(int value) { TData::Instance().Save(InterstitialAdCountKey, value); }
int PlayerParams::RewardAdCount() { return StoredInt(RewardAdCountKey); }
void PlayerParams::SetRewardAdCount(int value) { TData::Instance().Save(RewardAdCountKey, value); }

int PlayerParams::SessionId() {
    std::lock_guard lock(g_mutex);
    if (!g_session) {
        int next = TData::Instance().GetOrSet<int>(SessionCountKey, 0) + 1;
        TData::Instance().Save(SessionCountKey, next);
        g_session = next;
    }
    return *g_session;
}

std::string PlayerParams::AbTestingVariable() {
    std::lock_guard lock(g_mutex);
    if (!g_variable && RunningAbTestingSource) g_variable = RunningAbTestingSource();
    return g_variable.value_or("");
}

std::string PlayerParams::AbTestingValue() {
    std::lock_guard lock(g_mutex);
    if (g_value) return *g_value;
    std::vector<std::pair<std::string, std::string>> configs;
    if (TestingConfigsSource) configs = TestingConfigsSource();
    if (configs.empty()) return "";
    std::string joined;
    for (size_t i = 0; i < configs.size(); ++i) {
        if (i) joined += "_";
        joined += configs[i].first + ":" + configs[i].second;
    }
    g_value = joined;
    return joined;
}

void PlayerParams::Reset() {
    std::lock_guard lock(g_mutex);
    g_session.reset();
    g_variable.reset();
    g_value.reset();
}
