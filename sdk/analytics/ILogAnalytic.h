/*
 * Separates reporting an event from delivering it: LogAnalytic owns one sink and calls it through
 * this interface, while each implementation picks the event's name, its parameters and where it
 * goes. The operations return nothing, so a caller learns nothing about delivery. A new event
 * needs an operation here, an override in each concrete sink and a forwarding operation in
 * LogAnalytic.
 */
#pragma once
// A sink of the game's analytics events: one operation per event of the
// catalogue, in this order.
#include <string>

#include "sdk/analytics/LevelDifficulty.h"

namespace TSDK {

class ILogAnalytic {
public:
    // Virtual because LogAnalytic holds its sink as a std::unique_ptr<ILogAnalytic> and so deletes
    // it through this base.
    virtual ~ILogAnalytic() = default;
    virtual void SendLoginEvent() = 0;
    virtual void SendCompleteSignUpEvent(const std::string& methodSignUp) = 0;
    virtual void SendCompleteTutorialEvent(int tutorialID, bool success) = 0;
    virtual void SendInterstitialAdCallEvent() = 0;
    virtual void SendInterstitialAdApiCalledEvent() = 0;
    virtual void SendInterstitialAdDisplayedEvent() = 0;
    virtual void SendRewardedAdCallEvent() = 0;
    virtual void SendRewardedAdApiCalledEvent() = 0;
    virtual void SendRewardedAdDisplayedEvent() = 0;
    virtual void SendRewardedAdCompleteEvent() = 0;
    virtual void SendLevelAchievedEvent(int level, int score) = 0;
    virtual void SendAchievementUnlockedEvent(int contentID, int level) = 0;
    virtual void SendBonusClaimedEvent(const std::string& bonusType) = 0;
    // Coming from LogAnalytic, `where` has already been through ValidateEventName, while `adType`
    // is passed on unchanged.
    virtual void SendAdShowMinorCustomEvent(const std::string& adType, const std::string& where) = 0;
    virtual void SendAdShowCustomEvent(const std::string& adType, int level, LevelDifficulty difficulty,
                                       const std::string& where) = 0;
    virtual void SendAdOpenCustomEvent(const std::string& adType) = 0;
    virtual void SendAdCompleteCustomEvent(const std::string& adType) = 0;
    virtual void SendLevelPassCustomEvent(int level, LevelDifficulty difficulty) = 0;
    virtual void SendLevelFailCustomEvent(int level, LevelDifficulty difficulty) = 0;
};

}  // namespace TSDK
