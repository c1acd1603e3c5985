#pragma once
// The player's counters kept in the SDK's store and reported to the
// A/B-testing gateway, and the running A/B test as the gateway named it.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct PlayerParams {
    static constexpr const char* AnalyticDataPrefix = "Analytic_SDK_Data_";
    static constexpr const char* AccountIDKey = "Analytic_SDK_Data_Account_ID_Key";
    static constexpr const char* FirstLoginDateKey = "Analytic_SDK_Data_First_Login_Date";
    static constexpr const char* MaxPassedLevelKey = "Analytic_SDK_Data_Max_Level";
    static constexpr const char* InterstitialAdCountKey = "Analytic_SDK_Data_Interstitial_Ad_Count";
    static constexpr const char* RewardAdCountKey = "Analytic_SDK_Data_Reward_Ad_Count";
    static constexpr const char* SessionCountKey = "Session_Count";

    static std::string AccountID();
    static void SetAccountID(const std::string& value);
    static std::string FirstLoginDate();
    static void SetFirstLoginDate(const std::string& value);
    static int MaxPassedLevel();
    static void SetMaxPassedLevel(int value);
    static int InterstitialAdCount();
    static void SetInterstitialAdCount(int value);
    static int RewardAdCount();
    static void SetRewardAdCount(int value);

    // This run's session number: the stored count plus one, stored back on
    // the first read and the same for the rest of the run.
    static int SessionId();

    // The running A/B test's identifier, remembered from the first read at
    // which it is known; empty before.
    static std::string AbTestingVariable();
    // The A/B-tested values as "name:value_name:value", remembered once there are any.
    static std::string AbTestingValue();

    // Where the A/B-testing state comes from (set by the SDK's configuration
    // layer; unset reads as nothing known).
    static inline std::function<std::optional<std::string>()> RunningAbTestingSource;
    static inline std::function<std::vector<std::pair<std::string, std::string>>()> TestingConfigsSource;

    // Forgets what this run remembered (a new run of the game).
    static void Reset();
};
