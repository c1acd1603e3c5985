/*
 * Forwards each reported event to one shared sink, creating that sink when the first event
 * arrives. Each Log operation obtains it through InitAnalyticIfNeeded and calls the matching Send
 * operation, so callers need no set-up step and may begin with any event. The sink pointer is the
 * only state, shared by all the static operations of the class.
 */
#include "sdk/analytics/LogAnalytic.h"

#include <memory>

#include "sdk/analytics/AppsFlyerLogAnalytic.h"
#include "sdk/analytics/TSDKServices.h"

namespace TSDK {
namespace {
// Owns the sink. It is filled once and never reset here, so references returned by
// InitAnalyticIfNeeded stay valid until the process's static objects are destroyed.
std::unique_ptr<ILogAnalytic> _analytic;
}  // namespace

// Only looks: it never creates the sink, so asking does not count as a first event.
const ILogAnalytic* LogAnalytic::Sink() { return _analytic.get(); }

// The single place that chooses the concrete sink; the rest of the file knows only the interface.
// The test and the assignment are not locked, which is why calls must stay on one thread.
ILogAnalytic& LogAnalytic::InitAnalyticIfNeeded() {
    if (!_analytic) _analytic = std::make_unique<AppsFlyerLogAnalytic>();
    return *_analytic;
}

void LogAnalytic::LogLoginEvent() { InitAnalyticIfNeeded().SendLoginEvent(); }
void LogAnalytic::LogCompleteSignUpEvent(const std::string& methodSignUp) {
    InitAnalyticIfNeeded().SendCompleteSignUpEvent(methodSignUp);
}
void LogAnalytic::LogCompleteTutorialEvent(int tutorialID, bool success) {
    InitAnalyticIfNeeded().SendCompleteTutorialEvent(tutorialID, success);
}
void LogAnalytic::LogInterstitialAdCallEvent() { InitAnalyticIfNeeded().SendInterstitialAdCallEvent(); }
void LogAnalytic::LogInterstitialAdApiCalledEvent() { InitAnalyticIfNeeded().SendInterstitialAdApiCalledEvent(); }
void LogAnalytic::LogInterstitialAdDisplayedEvent() { InitAnalyticIfNeeded().SendInterstitialAdDisplayedEvent(); }
void LogAnalytic::LogRewardedAdCallEvent() { InitAnalyticIfNeeded().SendRewardedAdCallEvent(); }
void LogAnalytic::LogRewardedAdApiCalledEvent() { InitAnalyticIfNeeded().SendRewardedAdApiCalledEvent(); }
void LogAnalytic::LogRewardedAdDisplayedEvent() { InitAnalyticIfNeeded().SendRewardedAdDisplayedEvent(); }
void LogAnalytic::LogRewardedAdCompleteEvent() { InitAnalyticIfNeeded().SendRewardedAdCompleteEvent(); }
void LogAnalytic::LogLevelAchievedEvent(int level, int score) {
    InitAnalyticIfNeeded().SendLevelAchievedEvent(level, score);
}
void LogAnalytic::LogAchievementUnlockedEvent(int contentID, int level) {
    InitAnalyticIfNeeded().SendAchievementUnlockedEvent(contentID, level);
}
void LogAnalytic::LogBonusClaimedEvent(const std::string& bonusType) {
    InitAnalyticIfNeeded().SendBonusClaimedEvent(bonusType);
}
// The placement is cleaned because the sink makes it part of the event name: "Main Menu" is passed
// on as "main_menu". The cleaned text is a temporary that lives until the call returns, so a sink
// that needs it longer must copy it.
void LogAnalytic::LogAdShowMinorCustomEvent(const std::string& adType, const std::string& where) {
    ILogAnalytic& sink = InitAnalyticIfNeeded();
    sink.SendAdShowMinorCustomEvent(adType, TSDKServices::ValidateEventName(where));
}
void LogAnalytic::LogAdShowCustomEvent(const std::string& adType, int level, LevelDifficulty difficulty,
                                       const std::string& where) {
    // Here the cleaned placement ends up as a parameter value, which keeps it spelled the same as
    // in the minor event.
    ILogAnalytic& sink = InitAnalyticIfNeeded();
    sink.SendAdShowCustomEvent(adType, level, difficulty, TSDKServices::ValidateEventName(where));
}
void LogAnalytic::LogAdOpenCustomEvent(const std::string& adType) {
    InitAnalyticIfNeeded().SendAdOpenCustomEvent(adType);
}
void LogAnalytic::LogAdCompleteCustomEvent(const std::string& adType) {
    InitAnalyticIfNeeded().SendAdCompleteCustomEvent(adType);
}
void LogAnalytic::LogLevelPassCustomEvent(int level, LevelDifficulty difficulty) {
    InitAnalyticIfNeeded().SendLevelPassCustomEvent(level, difficulty);
}
void LogAnalytic::LogLevelFailCustomEvent(int level, LevelDifficulty difficulty) {
    InitAnalyticIfNeeded().SendLevelFailCustomEvent(level, difficulty);
}

}  // namespace TSDK
