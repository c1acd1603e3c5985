/*
 * Declares a sink that can stand wherever an ILogAnalytic is expected, with the log as its only
 * output. It has no fields and no set-up step, so an object is ready once made and its operations
 * may be called in any order.
 */
#pragma once
// The stand-by sink for builds without the analytics service: each operation
// writes one information line to the log ("[Dummy] ...") and sends nothing.
#include "sdk/analytics/ILogAnalytic.h"

namespace TSDK {

// Being final, it has to override every pure virtual operation of ILogAnalytic itself; an event
// added there must be added here too, or the class can no longer be instantiated.
class DummyAnalytic final : public ILogAnalytic {
public:
    void SendLoginEvent() override;
    void SendCompleteSignUpEvent(const std::string& methodSignUp) override;
    void SendCompleteTutorialEvent(int tutorialID, bool success) override;
    void SendInterstitialAdCallEvent() override;
    void SendInterstitialAdApiCalledEvent() override;
    void SendInterstitialAdDisplayedEvent() override;
    void SendRewardedAdCallEvent() override;
    void SendRewardedAdApiCalledEvent() override;
    void SendRewardedAdDisplayedEvent() override;
    void SendRewardedAdCompleteEvent() override;
    void SendLevelAchievedEvent(int level, int score) override;
    void SendAchievementUnlockedEvent(int contentID, int level) override;
    void SendBonusClaimedEvent(const std::string& bonusType) override;
    // The placement is logged as given; cleaning it is done by LogAnalytic before the call.
    void SendAdShowMinorCustomEvent(const std::string& adType, const std::string& where) override;
    void SendAdShowCustomEvent(const std::string& adType, int level, LevelDifficulty difficulty,
                               const std::string& where) override;
    void SendAdOpenCustomEvent(const std::string& adType) override;
    void SendAdCompleteCustomEvent(const std::string& adType) override;
    void SendLevelPassCustomEvent(int level, LevelDifficulty difficulty) override;
    void SendLevelFailCustomEvent(int level, LevelDifficulty difficulty) override;
};

}  // namespace TSDK
