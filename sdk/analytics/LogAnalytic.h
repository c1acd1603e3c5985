#pragma once
// The one way the game reports analytics events. Each operation makes sure
// the sink exists (an AppsFlyerLogAnalytic, made by the first event and kept
// for the rest of the process) and passes the event on to the sink's
// operation of the same name. The two ad-show events first clean their
// placement with TSDKServices::ValidateEventName; nothing else is cleaned.
// Main thread only.
#include <string>

#include "sdk/analytics/LevelDifficulty.h"

namespace TSDK {

class ILogAnalytic;

class LogAnalytic {
public:
    static void LogLoginEvent();
    static void LogCompleteSignUpEvent(const std::string& methodSignUp);
    static void LogCompleteTutorialEvent(int tutorialID, bool success);
    static void LogInterstitialAdCallEvent();
    static void LogInterstitialAdApiCalledEvent();
    static void LogInterstitialAdDisplayedEvent();
    static void LogRewardedAdCallEvent();
    static void LogRewardedAdApiCalledEvent();
    static void LogRewardedAdDisplayedEvent();
    static void LogRewardedAdCompleteEvent();
    static void LogLevelAchievedEvent(int level, int score);
    static void LogAchievementUnlockedEvent(int contentID, int level);
    static void LogBonusClaimedEvent(const std::string& bonusType);
    static void LogAdShowMinorCustomEvent(const std::string& adType, const std::string& where);
    static void LogAdShowCustomEvent(const std::string& adType, int level, LevelDifficulty difficulty,
                                     const std::string& where);
    static void LogAdOpenCustomEvent(const std::string& adType);
    static void LogAdCompleteCustomEvent(const std::string& adType);
    static void LogLevelPassCustomEvent(int level, LevelDifficulty difficulty);
    static void LogLevelFailCustomEvent(int level, LevelDifficulty difficulty);

    // The sink, or nullptr before the first event.
    static const ILogAnalytic* Sink();

private:
    static ILogAnalytic& InitAnalyticIfNeeded();
};

}  // namespace TSDK
