// The analytics event catalogue, its facade and its helpers.
#include <gtest/gtest.h>

#include <functional>

#include "RecordingAnalytics.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "sdk/analytics/DummyAnalytic.h"
#include "sdk/analytics/LogAnalytic.h"
#include "sdk/analytics/TSDKServices.h"

using namespace TSDK;
using engine::AnalyticsParameters;

// First in this file: no event has been sent in the process yet.
TEST(LogAnalytic, TheFirstEventMakesTheSinkAndLaterOnesReuseIt) {
    // No call attaches the recorder, so it has to exist before the first event is logged.
    RecordingAnalytics service;
    // Shows that the sink is made on demand. The check depends on test order: a test that logged
    // an event earlier in the same process would leave a sink here.
    EXPECT_EQ(LogAnalytic::Sink(), nullptr);
    LogAnalytic::LogLoginEvent();
    const ILogAnalytic* sink = LogAnalytic::Sink();
    ASSERT_NE(sink, nullptr);
    LogAnalytic::LogRewardedAdCallEvent();
    // Comparing addresses proves that the second event went through the same sink, not through an
    // equal new one.
    EXPECT_EQ(LogAnalytic::Sink(), sink);
    EXPECT_EQ(service.Names(), (std::vector<std::string>{"af_login", "af_rewarded_ad_eligible"}));
}

// Runs a table of calls, each paired with the one event it must produce. Name and parameters are
// compared whole, so an extra, missing or misspelt parameter fails the case.
TEST(LogAnalytic, EveryOperationSendsItsCatalogueEvent) {
    RecordingAnalytics service;
    // Read at run time so that the table holds for whatever version the application reports. The
    // events whose names start with tessel_game_ carry it as app_version.
    const std::string v = engine::Application::Version();
    struct Case {
        std::function<void()> log;
        SentEvent expected;
    };
    // Parameters are expected as text: 7 becomes "7" and true becomes "True" with a capital
    // letter. Some names are assembled from the arguments as well: level 3 with Easy gives
    // tessel_game_level_pass_3_easy, and the same two values also appear as af_level and
    // af_difficulty.
    const std::vector<Case> cases = {
        {[] { LogAnalytic::LogLoginEvent(); }, {"af_login", {}}},
        {[] { LogAnalytic::LogCompleteSignUpEvent("Mail Box"); },
         {"af_complete_registration", {{"af_registration_method", "Mail Box"}}}},
        {[] { LogAnalytic::LogCompleteTutorialEvent(7, true); },
         {"af_tutorial_completion", {{"af_tutorial_id", "7"}, {"af_success", "True"}}}},
        {[] { LogAnalytic::LogCompleteTutorialEvent(-2, false); },
         {"af_tutorial_completion", {{"af_tutorial_id", "-2"}, {"af_success", "False"}}}},
        {[] { LogAnalytic::LogInterstitialAdCallEvent(); }, {"af_inters_ad_eligible", {}}},
        {[] { LogAnalytic::LogInterstitialAdApiCalledEvent(); }, {"af_inters_api_called", {}}},
        {[] { LogAnalytic::LogInterstitialAdDisplayedEvent(); }, {"af_inters_displayed", {}}},
        {[] { LogAnalytic::LogRewardedAdCallEvent(); }, {"af_rewarded_ad_eligible", {}}},
        {[] { LogAnalytic::LogRewardedAdApiCalledEvent(); }, {"af_rewarded_api_called", {}}},
        {[] { LogAnalytic::LogRewardedAdDisplayedEvent(); }, {"af_rewarded_displayed", {}}},
        {[] { LogAnalytic::LogRewardedAdCompleteEvent(); }, {"af_rewarded_ad_completed", {}}},
        {[] { LogAnalytic::LogLevelAchievedEvent(12, 340); },
         {"af_level_achieved", {{"af_level", "12"}, {"af_score", "340"}}}},
        {[] { LogAnalytic::LogAchievementUnlockedEvent(5, 9); },
         {"af_achievement_unlocked", {{"content_id", "5"}, {"af_level", "9"}}}},
        // Only the two ad-show events clean their text.
        {[] { LogAnalytic::LogBonusClaimedEvent("Daily Gift"); }, {"bonus_claimed", {{"bonus_type", "Daily Gift"}}}},
        {[] { LogAnalytic::LogAdShowMinorCustomEvent("interstitial", "Main Menu"); },
         {"tessel_game_ad_show_interstitial_main_menu",
          {{"af_type", "interstitial"}, {"af_where", "main_menu"}, {"app_version", v}}}},
        {[] { LogAnalytic::LogAdShowMinorCustomEvent("interstitial", ""); },
         {"tessel_game_ad_show_interstitial_not_specified",
          {{"af_type", "interstitial"}, {"af_where", "not_specified"}, {"app_version", v}}}},
        // The ad type goes in as it is.
        {[] { LogAnalytic::LogAdShowMinorCustomEvent("Rewarded Video", "end-game"); },
         {"tessel_game_ad_show_Rewarded Video_invalid_name",
          {{"af_type", "Rewarded Video"}, {"af_where", "invalid_name"}, {"app_version", v}}}},
        {[] { LogAnalytic::LogAdShowCustomEvent("rewarded_video", 10, LevelDifficulty::Hard, "GamePlay"); },
         {"tessel_game_ad_show",
          {{"af_type", "rewarded_video"},
           {"af_level", "10"},
           {"af_difficulty", "hard"},
           {"af_where", "gameplay"},
           {"app_version", v}}}},
        {[] { LogAnalytic::LogAdOpenCustomEvent("interstitial"); },
         {"tessel_game_ad_opened_interstitial", {{"af_type", "interstitial"}, {"app_version", v}}}},
        {[] { LogAnalytic::LogAdCompleteCustomEvent("rewarded_video"); },
         {"tessel_game_ad_complete_rewarded_video", {{"af_type", "rewarded_video"}, {"app_version", v}}}},
        {[] { LogAnalytic::LogLevelPassCustomEvent(3, LevelDifficulty::Easy); },
         {"tessel_game_level_pass_3_easy", {{"af_level", "3"}, {"af_difficulty", "easy"}, {"app_version", v}}}},
        {[] { LogAnalytic::LogLevelFailCustomEvent(40, LevelDifficulty::Normal); },
         {"tessel_game_level_fail_40_normal", {{"af_level", "40"}, {"af_difficulty", "normal"}, {"app_version", v}}}},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty record, so the count of one below means exactly one event
        // per call and index 0 is this case's event.
        service.events.clear();
        c.log();
        // An assertion rather than an expectation, because reading events[0] from an empty list
        // would be undefined. It ends the whole test, so the cases after a failing one do not run.
        ASSERT_EQ(service.events.size(), 1u) << c.expected.name;
        EXPECT_EQ(service.events[0].name, c.expected.name);
        EXPECT_EQ(service.events[0].parameters, c.expected.parameters) << c.expected.name;
    }
}

// Feeds raw text to the cleaner and compares the result. Outer white space is dropped, letters
// become lower case and inner spaces become underscores, one for one, while text with other
// characters is replaced as a whole by invalid_name.
TEST(TSDKServices, ValidateEventNameCleansOnePartOfAName) {
    // "\tLucky Wheel 2\n" loses its tab and newline at the ends, then its case and its two inner
    // spaces, which gives lucky_wheel_2. A tab between words is not trimmed and makes the name
    // invalid. Empty text has its own result, not_specified, so a caller can tell a missing name
    // from a bad one. The escaped bytes are a UTF-8 accented letter, which is refused.
    const std::pair<const char*, const char*> cases[] = {
        {"GamePlay", "gameplay"},
        {"", "not_specified"},
        {"Main Menu", "main_menu"},
        {"end-game", "invalid_name"},
        {"end\tgame", "invalid_name"},  // only spaces become "_"
        {"  Home  ", "home"},            // trimmed first
        {"\tLucky Wheel 2\n", "lucky_wheel_2"},
        {"a  b", "a__b"},
        {"daily_reward", "daily_reward"},
        {"caf\xc3\xa9", "invalid_name"},
        {"MENU!", "invalid_name"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(TSDKServices::ValidateEventName(in), out) << '"' << in << '"';
    EXPECT_TRUE(TSDKServices::IsContainWhiteSpace("a b"));
    // The helper looks for the space character alone, in line with the table above, where an inner
    // tab is not turned into an underscore.
    EXPECT_FALSE(TSDKServices::IsContainWhiteSpace("a\tb"));
    // Compares characters, since comparing two C strings with == would compare their addresses.
    EXPECT_STREQ(TSDKServices::EVENT_PREFIX, "tessel_game_");
}

// A device counts as a tablet when three things hold together: the platform is Android or iPhone,
// the longer side has at least 800 pixels, and the diagonal is at least 6.5 inches. The cases sit
// on both sides of each limit.
TEST(TSDKServices, IsTabletByLongerSidePlatformAndDiagonal) {
    using engine::RuntimePlatform;
    struct Case {
        int w, h;
        float dpi;
        RuntimePlatform platform;
        bool tablet;
    };
    // The diagonal in inches is the root of w² + h² divided by the dpi: 1080 by 2400 gives about
    // 2632 pixels, and 2632 / 400 is 6.58. A height of 0 makes the diagonal equal to the width, so
    // the limit can be hit exactly: 1300 / 200 is 6.5 and passes, 1299 / 200 is 6.495 and does
    // not.
    const Case cases[] = {
        {1080, 2400, 400.0f, RuntimePlatform::Android, true},   // about 6.58 inches
        {2400, 1080, 400.0f, RuntimePlatform::IPhone, true},    // the longer side may be the width
        {1080, 1920, 480.0f, RuntimePlatform::Android, false},  // about 4.6 inches
        {1080, 2400, 0.0f, RuntimePlatform::Android, true},     // 0 dpi: an infinite diagonal
        {799, 700, 0.0f, RuntimePlatform::Android, false},      // the longer side under 800
        {800, 600, 0.0f, RuntimePlatform::Android, true},
        {1080, 2400, 0.0f, RuntimePlatform::Desktop, false},    // only Android and iOS
        {2048, 2732, 264.0f, RuntimePlatform::Web, false},
        {2048, 2732, 264.0f, RuntimePlatform::IPhone, true},
        {1300, 0, 200.0f, RuntimePlatform::Android, true},      // exactly 6.5 inches counts
        {1299, 0, 200.0f, RuntimePlatform::Android, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TSDKServices::IsTablet(c.w, c.h, c.dpi, c.platform), c.tablet)
            << c.w << "x" << c.h << " at " << c.dpi << " dpi, platform " << int(c.platform);
    // This build runs on the desktop, which is never a tablet.
    engine::Application::SetScreen(2048, 2732, 0.0f);
    // The overload without arguments takes its values from the application. The screen set above
    // is large and has 0 dpi, so size and diagonal would both pass and the platform alone decides.
    EXPECT_FALSE(TSDKServices::IsTablet());
    // The screen is process-wide state, so the large one is replaced before other tests run.
    engine::Application::SetScreen(1080, 1920, 160.0f);
}

// The expected paths are built from the data folder at run time, so the test does not depend on
// where it is run. A change to the fixed part below that folder would make the services look for
// their settings elsewhere.
TEST(TSDKServices, ConfigPathsSitUnderTheDataFolder) {
    const std::string data = engine::Application::DataFolder().string();
    EXPECT_EQ(TSDKServices::MAX_CONFIG_PATH().string(), data + "/1_TSDK/Resources/max_conf.json");
    EXPECT_EQ(TSDKServices::IRON_SOURCE_CONFIG_PATH().string(), data + "/1_TSDK/Resources/ironsource_conf.json");
    EXPECT_EQ(TSDKServices::APPS_FLYER_CONFIG_PATH().string(), data + "/1_TSDK/Resources/appsflyer_conf.json");
}

// The recorder is present to prove a negative: it would catch an event if the dummy sent one, and
// it is checked once after all the cases.
TEST(DummyAnalytic, WritesOneLineAndSendsNothing) {
    RecordingAnalytics service;
    engine::Log::Clear();
    DummyAnalytic dummy;
    struct Case {
        std::function<void()> send;
        const char* line;
    };
    // The lines are compared character for character, uneven spots included: the minor ad-show
    // line has two spaces before "Where", and the level pass and fail lines have no colon after
    // "Level". The closures hold the dummy by reference, which is valid because it is declared
    // before the table and outlives it.
    const Case cases[] = {
        {[&] { dummy.SendLoginEvent(); }, "[Dummy] SendLoginEvent"},
        {[&] { dummy.SendCompleteSignUpEvent("mail"); }, "[Dummy] SendCompleteSignUpEvent - SignUpMethod: mail"},
        {[&] { dummy.SendCompleteTutorialEvent(4, false); },
         "[Dummy] SendCompleteTutorialEvent - TutorialID: 4, Success: False"},
        {[&] { dummy.SendInterstitialAdCallEvent(); }, "[Dummy] SendInterstitialAdCallEvent"},
        {[&] { dummy.SendInterstitialAdApiCalledEvent(); }, "[Dummy] SendInterstitialAdApiCalledEvent"},
        {[&] { dummy.SendInterstitialAdDisplayedEvent(); }, "[Dummy] SendInterstitialAdDisplayedEvent"},
        {[&] { dummy.SendRewardedAdCallEvent(); }, "[Dummy] SendRewardedAdCallEvent"},
        {[&] { dummy.SendRewardedAdApiCalledEvent(); }, "[Dummy] SendRewardedAdApiCalledEvent"},
        {[&] { dummy.SendRewardedAdDisplayedEvent(); }, "[Dummy] SendRewardedAdDisplayedEvent"},
        {[&] { dummy.SendRewardedAdCompleteEvent(); }, "[Dummy] SendRewardedAdCompleteEvent"},
        {[&] { dummy.SendLevelAchievedEvent(2, 90); }, "[Dummy] SendLevelAchievedEvent - Level: 2, Score: 90"},
        {[&] { dummy.SendAchievementUnlockedEvent(8, 3); },
         "[Dummy] SendAchievementUnlockedEvent - ContentID: 8, Level: 3"},
        {[&] { dummy.SendBonusClaimedEvent("coins"); }, "[Dummy] SendBonusClaimedEvent - BonusType: coins"},
        {[&] { dummy.SendAdShowMinorCustomEvent("interstitial", "home"); },
         "[Dummy] SendAdShowMinorCustomEvent - AdType: interstitial,  Where: home"},
        {[&] { dummy.SendAdShowCustomEvent("rewarded_video", 10, LevelDifficulty::Hard, "home"); },
         "[Dummy] SendAdShowCustomEvent - AdType: rewarded_video, Level: 10, Difficulty: hard, Where: home"},
        {[&] { dummy.SendAdOpenCustomEvent("interstitial"); }, "[Dummy] SendAdOpenCustomEvent - AdType: interstitial"},
        {[&] { dummy.SendAdCompleteCustomEvent("rewarded_video"); },
         "[Dummy] SendAdCompleteCustomEvent - AdType: rewarded_video"},
        {[&] { dummy.SendLevelPassCustomEvent(5, LevelDifficulty::Normal); },
         "[Dummy] SendLevelPassCustomEvent - Level 5, Difficulty: normal"},
        {[&] { dummy.SendLevelFailCustomEvent(6, LevelDifficulty::Easy); },
         "[Dummy] SendLevelFailCustomEvent - Level 6, Difficulty: easy"},
    };
    for (const Case& c : cases) {
        // Emptied before each call so that the count below proves one line per call, with nothing
        // left from the case before.
        engine::Log::Clear();
        c.send();
        const auto entries = engine::Log::Entries();
        ASSERT_EQ(entries.size(), 1u) << c.line;
        EXPECT_EQ(entries[0].level, engine::LogLevel::Info);
        EXPECT_EQ(entries[0].text, c.line);
    }
    // Covers the whole table at once, since the recorder is never cleared in this test.
    EXPECT_TRUE(service.events.empty());
}
