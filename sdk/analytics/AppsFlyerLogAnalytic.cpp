/*
 * Turns each analytics call into a named event with text parameters and hands it to the engine's
 * current analytics service. The standard events have fixed names; the custom ones begin with
 * TSDKServices::EVENT_PREFIX, carry the application version, and in most cases build part of the
 * name from their arguments. All of them end in Send, and nothing is stored here between calls.
 * Arguments go into names and parameters as they arrive, so any cleaning has to happen in the
 * caller, as LogAnalytic does for placements.
 */
#include "sdk/analytics/AppsFlyerLogAnalytic.h"

#include "platform/AnalyticsService.h"
#include "platform/Application.h"
#include "sdk/analytics/TSDKServices.h"

namespace TSDK {
namespace {

// The service is looked up again for every event instead of being kept. Events without details
// rely on the empty default for the parameters.
void Send(const std::string& name, const engine::AnalyticsParameters& parameters = {}) {
    engine::AnalyticsService::Current().SendEvent(name, parameters);
}

const std::string& AppVersion() { return engine::Application::Version(); }

// Parameter values are written as text here, so a switch becomes a capitalised word, the same
// spelling DummyAnalytic logs.
std::string TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

void AppsFlyerLogAnalytic::SendLoginEvent() { Send("af_login"); }

void AppsFlyerLogAnalytic::SendCompleteSignUpEvent(const std::string& methodSignUp) {
    Send("af_complete_registration", {{"af_registration_method", methodSignUp}});
}

void AppsFlyerLogAnalytic::SendCompleteTutorialEvent(int tutorialID, bool success) {
    Send("af_tutorial_completion", {{"af_tutorial_id", std::to_string(tutorialID)}, {"af_success", TrueFalse(success)}});
}

void AppsFlyerLogAnalytic::SendInterstitialAdCallEvent() { Send("af_inters_ad_eligible"); }
void AppsFlyerLogAnalytic::SendInterstitialAdApiCalledEvent() { Send("af_inters_api_called"); }
void AppsFlyerLogAnalytic::SendInterstitialAdDisplayedEvent() { Send("af_inters_displayed"); }
void AppsFlyerLogAnalytic::SendRewardedAdCallEvent() { Send("af_rewarded_ad_eligible"); }
void AppsFlyerLogAnalytic::SendRewardedAdApiCalledEvent() { Send("af_rewarded_api_called"); }
void AppsFlyerLogAnalytic::SendRewardedAdDisplayedEvent() { Send("af_rewarded_displayed"); }
void AppsFlyerLogAnalytic::SendRewardedAdCompleteEvent() { Send("af_rewarded_ad_completed"); }

void AppsFlyerLogAnalytic::SendLevelAchievedEvent(int level, int score) {
    Send("af_level_achieved", {{"af_level", std::to_string(level)}, {"af_score", std::to_string(score)}});
}

void AppsFlyerLogAnalytic::SendAchievementUnlockedEvent(int contentID, int level) {
    Send("af_achievement_unlocked", {{"content_id", std::to_string(contentID)}, {"af_level", std::to_string(level)}});
}

void AppsFlyerLogAnalytic::SendBonusClaimedEvent(const std::string& bonusType) {
    Send("bonus_claimed", {{"bonus_type", bonusType}});
}

// Both the ad type and the placement become part of the event name, so each pair is an event of
// its own: "inter" and "main_menu" give the prefix followed by "ad_show_inter_main_menu". The same
// two values are repeated as parameters.
void AppsFlyerLogAnalytic::SendAdShowMinorCustomEvent(const std::string& adType, const std::string& where) {
    Send(std::string(TSDKServices::EVENT_PREFIX) + "ad_show_" + adType + "_" + where,
         {{"af_type", adType}, {"af_where", where}, {"app_version", AppVersion()}});
}

// Unlike the minor event, the name stays the same for every ad; type, level, difficulty and
// placement are told apart by the parameters alone.
void AppsFlyerLogAnalytic::SendAdShowCustomEvent(const std::string& adType, int level, LevelDifficulty difficulty,
                                                 const std::string& where) {
    Send(std::string(TSDKServices::EVENT_PREFIX) + "ad_show", {{"af_type", adType},
                                                                {"af_level", std::to_string(level)},
                                                                {"af_difficulty", LevelDifficultyName(difficulty)},
                                                                {"af_where", where},
                                                                {"app_version", AppVersion()}});
}

void AppsFlyerLogAnalytic::SendAdOpenCustomEvent(const std::string& adType) {
    Send(std::string(TSDKServices::EVENT_PREFIX) + "ad_opened_" + adType,
         {{"af_type", adType}, {"app_version", AppVersion()}});
}

void AppsFlyerLogAnalytic::SendAdCompleteCustomEvent(const std::string& adType) {
    Send(std::string(TSDKServices::EVENT_PREFIX) + "ad_complete_" + adType,
         {{"af_type", adType}, {"app_version", AppVersion()}});
}

namespace {
// Shared by the pass and fail events, which differ only in `what`. That text must end in an
// underscore because the level number follows it directly: "level_pass_", 12 and Hard give the
// prefix followed by "level_pass_12_hard".
void SendLevelEvent(const char* what, int level, LevelDifficulty difficulty) {
    const std::string name = LevelDifficultyName(difficulty);
    Send(std::string(TSDKServices::EVENT_PREFIX) + what + std::to_string(level) + "_" + name,
         {{"af_level", std::to_string(level)}, {"af_difficulty", name}, {"app_version", AppVersion()}});
}
}  // namespace

void AppsFlyerLogAnalytic::SendLevelPassCustomEvent(int level, LevelDifficulty difficulty) {
    SendLevelEvent("level_pass_", level, difficulty);
}

void AppsFlyerLogAnalytic::SendLevelFailCustomEvent(int level, LevelDifficulty difficulty) {
    SendLevelEvent("level_fail_", level, difficulty);
}

}  // namespace TSDK
