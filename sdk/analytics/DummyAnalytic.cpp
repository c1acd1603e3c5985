/*
 * Writes each analytics event to the log as readable text: the operation's name, then its
 * arguments with labels. Every operation builds its whole line and passes it to one helper, which
 * adds the prefix and logs it at information level. Nothing is kept between calls, and arguments
 * are printed exactly as received, without the event names or the application version that
 * AppsFlyerLogAnalytic sends.
 */
#include "sdk/analytics/DummyAnalytic.h"

#include "platform/Log.h"

namespace TSDK {
namespace {
// Takes a std::string, unlike the helper of DummyAds, because many lines here are joined from
// arguments.
void Line(const std::string& text) { engine::Log::Info("[Dummy] " + text); }
// Short form of std::to_string that keeps the joined lines below readable.
std::string N(int value) { return std::to_string(value); }
}  // namespace

void DummyAnalytic::SendLoginEvent() { Line("SendLoginEvent"); }
void DummyAnalytic::SendCompleteSignUpEvent(const std::string& methodSignUp) {
    Line("SendCompleteSignUpEvent - SignUpMethod: " + methodSignUp);
}
// The inner parentheses are needed: + binds tighter than ?:, so without them the joined text would
// become the condition.
void DummyAnalytic::SendCompleteTutorialEvent(int tutorialID, bool success) {
    Line("SendCompleteTutorialEvent - TutorialID: " + N(tutorialID) + ", Success: " + (success ? "True" : "False"));
}
void DummyAnalytic::SendInterstitialAdCallEvent() { Line("SendInterstitialAdCallEvent"); }
void DummyAnalytic::SendInterstitialAdApiCalledEvent() { Line("SendInterstitialAdApiCalledEvent"); }
void DummyAnalytic::SendInterstitialAdDisplayedEvent() { Line("SendInterstitialAdDisplayedEvent"); }
void DummyAnalytic::SendRewardedAdCallEvent() { Line("SendRewardedAdCallEvent"); }
void DummyAnalytic::SendRewardedAdApiCalledEvent() { Line("SendRewardedAdApiCalledEvent"); }
void DummyAnalytic::SendRewardedAdDisplayedEvent() { Line("SendRewardedAdDisplayedEvent"); }
void DummyAnalytic::SendRewardedAdCompleteEvent() { Line("SendRewardedAdCompleteEvent"); }
void DummyAnalytic::SendLevelAchievedEvent(int level, int score) {
    Line("SendLevelAchievedEvent - Level: " + N(level) + ", Score: " + N(score));
}
void DummyAnalytic::SendAchievementUnlockedEvent(int contentID, int level) {
    Line("SendAchievementUnlockedEvent - ContentID: " + N(contentID) + ", Level: " + N(level));
}
void DummyAnalytic::SendBonusClaimedEvent(const std::string& bonusType) {
    Line("SendBonusClaimedEvent - BonusType: " + bonusType);
}
void DummyAnalytic::SendAdShowMinorCustomEvent(const std::string& adType, const std::string& where) {
    Line("SendAdShowMinorCustomEvent - AdType: " + adType + ",  Where: " + where);
}
// The difficulty is written by LevelDifficultyName, so the log shows the same word that
// AppsFlyerLogAnalytic puts in its parameters.
void DummyAnalytic::SendAdShowCustomEvent(const std::string& adType, int level, LevelDifficulty difficulty,
                                          const std::string& where) {
    Line("SendAdShowCustomEvent - AdType: " + adType + ", Level: " + N(level) +
         ", Difficulty: " + LevelDifficultyName(difficulty) + ", Where: " + where);
}
void DummyAnalytic::SendAdOpenCustomEvent(const std::string& adType) {
    Line("SendAdOpenCustomEvent - AdType: " + adType);
}
void DummyAnalytic::SendAdCompleteCustomEvent(const std::string& adType) {
    Line("SendAdCompleteCustomEvent - AdType: " + adType);
}
// Level 12 on Hard is logged as "[Dummy] SendLevelPassCustomEvent - Level 12, Difficulty: hard".
void DummyAnalytic::SendLevelPassCustomEvent(int level, LevelDifficulty difficulty) {
    Line("SendLevelPassCustomEvent - Level " + N(level) + ", Difficulty: " + LevelDifficultyName(difficulty));
}
void DummyAnalytic::SendLevelFailCustomEvent(int level, LevelDifficulty difficulty) {
    Line("SendLevelFailCustomEvent - Level " + N(level) + ", Difficulty: " + LevelDifficultyName(difficulty));
}

}  // namespace TSDK
