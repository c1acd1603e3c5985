// The desktop stand-ins for the ad services, stepped by hand.
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/sim/SimAdNetwork.h"
#include "platform/sim/SimAdSettings.h"
#include "platform/sim/SimMobileAds.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Tallies shared by the handlers that Listen installs. The tests read them before and after a
// step, which pins down the step at which an event is raised.
struct Counts {
    int loaded = 0, loadFailed = 0, displayed = 0, displayFailed = 0, hidden = 0, reward = 0, bannerFailed = 0;
};

// Counts the network's events (interstitial and rewarded together).
void Listen(SimAdNetwork& n, Counts& c) {
    // The handlers keep a reference to c, so the network must raise nothing once the Counts has
    // gone out of scope.
    n.InterstitialLoaded.Subscribe([&](const AdEventInfo&) { ++c.loaded; });
    n.RewardedLoaded.Subscribe([&](const AdEventInfo&) { ++c.loaded; });
    n.InterstitialLoadFailed.Subscribe([&](const AdEventInfo&) { ++c.loadFailed; });
    n.RewardedLoadFailed.Subscribe([&](const AdEventInfo&) { ++c.loadFailed; });
    n.InterstitialDisplayed.Subscribe([&](const AdEventInfo&) { ++c.displayed; });
    n.RewardedDisplayed.Subscribe([&](const AdEventInfo&) { ++c.displayed; });
    n.InterstitialDisplayFailed.Subscribe([&](const AdEventInfo&) { ++c.displayFailed; });
    n.RewardedDisplayFailed.Subscribe([&](const AdEventInfo&) { ++c.displayFailed; });
    n.InterstitialHidden.Subscribe([&](const AdEventInfo&) { ++c.hidden; });
    n.RewardedHidden.Subscribe([&](const AdEventInfo&) { ++c.hidden; });
    // The reward is counted apart from hidden, because a rewarded ad closed early is hidden
    // without granting anything.
    n.RewardedReceivedReward.Subscribe([&](const AdEventInfo&) { ++c.reward; });
    n.BannerLoadFailed.Subscribe([&](const AdEventInfo&) { ++c.bannerFailed; });
}

// Round numbers let a test add up its steps: with a load delay of 1.0, steps of 0.9 and 0.1 end
// exactly on it. A fill rate of 1.0 or 0.0 also leaves nothing to chance, since loads then surely
// fill or surely fail.
SimAdSettings Quick(double fillRate = 1.0) {
    SimAdSettings s;
    s.loadDelaySeconds = 1.0;
    s.adSeconds = 3.0;
    s.fillRate = fillRate;
    return s;
}

}  // namespace

TEST(SimAdSettings, ReadsEveryFieldAndNamesWhatIsWrong) {
    std::vector<std::string> problems;
    // All six fields are given at once. The 7 has no decimal point and must still be read as the
    // number 7.0.
    SimAdSettings s = ParseSimAdSettings(
        R"({"loadDelaySeconds": 2.5, "fillRate": 0.25, "adSeconds": 7, "displayFails": true,
            "bannerFails": true, "appOpenFails": true})",
        "ads_sim.json", problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_DOUBLE_EQ(s.loadDelaySeconds, 2.5);
    EXPECT_DOUBLE_EQ(s.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(s.adSeconds, 7.0);
    EXPECT_TRUE(s.displayFails && s.bannerFails && s.appOpenFails);

    struct Case {
        const char* text;
        const char* problem;  // part of the one problem reported
    };
    // Each text breaks one rule: a value out of range, a value of the wrong type, a key in the
    // wrong case, a root that is not an object, and text that stops halfway. Keys are therefore
    // case-sensitive: "fillrate" is unknown, not a spelling of "fillRate".
    const Case cases[] = {
        {R"({"fillRate": 1.5})", "\"fillRate\" is not a number from 0 to 1"},
        {R"({"fillRate": "all"})", "\"fillRate\" is not a number from 0 to 1"},
        {R"({"loadDelaySeconds": 0})", "\"loadDelaySeconds\" 0.000000 is outside"},
        {R"({"adSeconds": "long"})", "\"adSeconds\" is not a number"},
        {R"({"displayFails": 1})", "\"displayFails\" is not true or false"},
        {R"({"fillrate": 1})", "unknown key \"fillrate\""},
        {R"([1, 2])", "expected a JSON object"},
        {R"({"fillRate": )", "not readable JSON"},
    };
    const SimAdSettings defaults;
    for (const Case& c : cases) {
        // Emptied so that the single problem expected below belongs to this case and not to the
        // one before.
        problems.clear();
        s = ParseSimAdSettings(c.text, "ads_sim.json", problems);
        // Stops the test here on a wrong count, because the next checks index problems[0].
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        // rfind with position 0 can match only at the start, so this asks for the file name as a
        // prefix of the message.
        EXPECT_EQ(problems[0].rfind("ads_sim.json: ", 0), 0u) << problems[0];
        // A refused value leaves the field at its default, and the call still returns usable
        // settings.
        EXPECT_DOUBLE_EQ(s.fillRate, defaults.fillRate) << c.text;
        EXPECT_FALSE(s.displayFails);
    }
    // A load never takes less than the floor, so a failing ad cannot spin.
    problems.clear();
    // A delay of 0 is both reported and replaced: the result holds MinLoadDelaySeconds.
    EXPECT_DOUBLE_EQ(ParseSimAdSettings(R"({"loadDelaySeconds": 0})", "f", problems).loadDelaySeconds,
                     SimAdSettings::MinLoadDelaySeconds);
}

TEST(SimAdSettings, PresetsAndTheFileInTheDataFolder) {
    // A preset comes back as an optional. The known names can be dereferenced; an unknown one such
    // as "sometimes" gives an empty optional rather than the defaults.
    EXPECT_DOUBLE_EQ(SimAdPreset("fill")->fillRate, 1.0);
    EXPECT_DOUBLE_EQ(SimAdPreset("fail")->fillRate, 0.0);
    EXPECT_TRUE(SimAdPreset("fail")->bannerFails);
    EXPECT_GT(SimAdPreset("slow")->loadDelaySeconds, 10.0);
    EXPECT_FALSE(SimAdPreset("sometimes").has_value());

    testing_support::TempDir dir;
    EXPECT_DOUBLE_EQ(LoadSimAdSettings(dir / kSimAdSettingsFile).fillRate, 1.0);  // no file: defaults
    // One good field and one bad: the fill rate of 0 must be taken although "yes" is refused, so a
    // mistake costs only its own field.
    testing_support::WriteFile(dir / kSimAdSettingsFile, R"({"fillRate": 0, "bannerFails": "yes"})");
    Log::Clear();
    const SimAdSettings s = LoadSimAdSettings(dir / kSimAdSettingsFile);
    EXPECT_DOUBLE_EQ(s.fillRate, 0.0);
    EXPECT_FALSE(s.bannerFails);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "\"bannerFails\" is not true or false"));
}

TEST(SimAdNetwork, AnAdIsReadyOnlyAfterTheLoadDelay) {
    SimAdNetwork network(Quick());
    Counts c;
    Listen(network, c);
    network.LoadInterstitial("inter");
    network.LoadInterstitial("inter");  // under way: ignored
    // Time passes for the network only through Advance. At 0.9 of the 1.0 second the ad is not
    // ready; the next 0.1 reaches the delay, and reaching it is enough.
    network.Advance(0.9);
    EXPECT_FALSE(network.IsInterstitialReady("inter"));
    EXPECT_EQ(c.loaded, 0);
    network.Advance(0.1);
    EXPECT_TRUE(network.IsInterstitialReady("inter"));
    // Readiness is kept per kind of ad: the same unit name is not ready as a rewarded ad.
    EXPECT_FALSE(network.IsRewardedAdReady("inter"));
    EXPECT_EQ(c.loaded, 1);
    EXPECT_EQ(network.LoadsStarted(SimAdKind::Interstitial), 1);
}

TEST(SimAdNetwork, AFailedLoadIsReportedAfterTheDelayAndMayBeAskedForAgain) {
    // With a fill rate of 0 the load is certain to fail.
    SimAdNetwork network(Quick(0.0));
    Counts c;
    Listen(network, c);
    // The adapter asks again inside the failure event: that new load waits its own delay.
    network.RewardedLoadFailed.Subscribe([&](const AdEventInfo& info) { network.LoadRewardedAd(info.adUnit); });
    network.LoadRewardedAd("reward");
    // The first load fails at 1.0 s and the handler starts a second, due at 2.0 s. So the count
    // reads 0 at 0.5 s, 1 at 1.0 s, still 1 at 1.5 s and 2 at 2.0 s. If the new load did not wait
    // its own delay, the count at 1.5 s would already be higher.
    network.Advance(0.5);
    EXPECT_EQ(c.loadFailed, 0);
    network.Advance(0.5);
    EXPECT_EQ(c.loadFailed, 1);
    network.Advance(0.5);
    EXPECT_EQ(c.loadFailed, 1);
    network.Advance(0.5);
    EXPECT_EQ(c.loadFailed, 2);
    EXPECT_FALSE(network.IsRewardedAdReady("reward"));
}

// No fill: the ready ad is withdrawn with a "load failed" (so the adapter asks
// again), the load under way fails, and once lifted the next load fills.
TEST(SimAdNetwork, NoFillWithdrawsTheReadyAdsAndFailsLoadsUntilLifted) {
    SimAdNetwork network(Quick());
    Counts c;
    Listen(network, c);
    // Only the interstitial is asked for again. The rewarded ads stay failed, which keeps the
    // failure counts below easy to follow.
    network.InterstitialLoadFailed.Subscribe([&](const AdEventInfo& info) { network.LoadInterstitial(info.adUnit); });
    network.LoadInterstitial("inter");
    network.LoadRewardedAd("reward");
    network.Advance(1.0);
    ASSERT_TRUE(network.IsInterstitialReady("inter"));
    network.LoadRewardedAd("late");  // under way when no fill is set
    network.SetNoFill(true);
    // The ads stop being ready at once, while their failure events are held back until the next
    // step.
    EXPECT_FALSE(network.IsInterstitialReady("inter"));
    EXPECT_FALSE(network.IsRewardedAdReady("reward"));
    EXPECT_EQ(c.loadFailed, 0);  // raised at the next Advance
    // A step of zero seconds delivers waiting events without moving any countdown. The two
    // failures are the withdrawn "inter" and "reward"; "late" still has its whole delay to run.
    network.Advance(0.0);
    EXPECT_EQ(c.loadFailed, 2);
    network.Advance(1.0);
    EXPECT_EQ(c.loadFailed, 4);  // "late" and the interstitial asked for again
    EXPECT_FALSE(network.IsRewardedAdReady("late"));
    EXPECT_FALSE(network.IsInterstitialReady("inter"));
    network.SetNoFill(false);
    // This interstitial load was started by the failure handler while no fill was still set, yet
    // it fills. What counts is the state when the delay ends, which is also why "late", started
    // before no fill, failed.
    network.Advance(1.0);
    EXPECT_TRUE(network.IsInterstitialReady("inter"));
    EXPECT_EQ(c.loadFailed, 4);
}

TEST(SimAdNetwork, RewardedGrantsOnlyWhenWatchedToTheEnd) {
    // A new network for each run, so the reward of the first cannot show up in the second.
    for (const bool watchToEnd : {true, false}) {
        SimAdNetwork network(Quick());
        Counts c;
        Listen(network, c);
        network.LoadRewardedAd("reward");
        network.Advance(1.0);
        network.ShowRewardedAd("reward");
        EXPECT_EQ(c.displayed, 0);  // events come at the next step
        network.Advance(0.0);
        EXPECT_EQ(c.displayed, 1);
        ASSERT_TRUE(network.Showing());
        // A rewarded ad may be closed from its first moment, at the cost of the reward; an
        // interstitial must run out first.
        EXPECT_TRUE(network.Showing()->Closable());
        EXPECT_FALSE(network.IsRewardedAdReady("reward"));  // used up
        // The ad lasts 3.0 s, so 2.9 s falls just short of the end. The zero step after it gives a
        // reward that is due the chance to be raised before the ad is closed.
        network.Advance(watchToEnd ? 3.0 : 2.9);
        network.Advance(0.0);
        EXPECT_EQ(c.reward, watchToEnd ? 1 : 0);
        // Close raises the hidden event itself: the count is checked without another Advance.
        EXPECT_TRUE(network.Close());
        EXPECT_EQ(c.hidden, 1);
        EXPECT_FALSE(network.Showing());
        // Time going on after the close must neither grant a reward that was forfeited nor grant
        // an earned one twice.
        network.Advance(10.0);
        EXPECT_EQ(c.reward, watchToEnd ? 1 : 0);
    }
}

TEST(SimAdNetwork, AnInterstitialClosesAfterItsCountdownAndDisplaysCanFail) {
    SimAdNetwork network(Quick());
    Counts c;
    Listen(network, c);
    // Showing with nothing loaded is answered by a display failure at the next step, not by
    // silence.
    network.ShowInterstitial("inter");  // nothing ready
    network.Advance(0.0);
    EXPECT_EQ(c.displayFailed, 1);
    network.LoadInterstitial("inter");
    network.Advance(1.0);
    network.ShowInterstitial("inter");
    network.Advance(0.0);
    EXPECT_FALSE(network.Close());
    // The ad has run 2.5 of its 3.0 s, so 0.5 s remain and Close is still refused; the last 0.5 s
    // brings it to zero.
    network.Advance(2.5);
    EXPECT_NEAR(network.Showing()->Remaining(), 0.5, 1e-9);
    EXPECT_FALSE(network.Close());
    network.Advance(0.5);
    EXPECT_TRUE(network.Close());
    // The two refused Close calls raised no hidden event.
    EXPECT_EQ(c.hidden, 1);

    SimAdSettings failing = Quick();
    failing.displayFails = true;
    network.SetSettings(failing);
    network.LoadInterstitial("inter");
    network.Advance(1.0);
    network.ShowInterstitial("inter");
    network.Advance(0.0);
    // The second failure comes from displayFails; the first was the show with nothing loaded.
    EXPECT_EQ(c.displayFailed, 2);
    EXPECT_FALSE(network.Showing());
}

TEST(SimAdNetwork, TheBannerLoadsOrFailsAfterTheDelayAndKeepsItsVisibility) {
    SimAdSettings s = Quick();
    s.bannerFails = true;
    SimAdNetwork network(s);
    Counts c;
    Listen(network, c);
    // Creating the banner also starts its load, as no separate load call follows. ShowBanner is
    // accepted while the load is still under way.
    network.CreateBanner("banner", BannerAnchor::TopCenter);
    network.SetBannerWidth("banner", 728.0f);
    network.ShowBanner("banner");
    network.Advance(0.99);
    EXPECT_EQ(c.bannerFailed, 0);
    network.Advance(0.01);
    EXPECT_EQ(c.bannerFailed, 1);
    EXPECT_FALSE(network.Banner()->loaded);
    network.SetSettings(Quick());
    // Creating the same banner again starts a new load and takes the new anchor. ShowBanner is not
    // repeated, so the visibility checked below was carried over from the first banner.
    network.CreateBanner("banner", BannerAnchor::BottomCenter);
    network.Advance(1.0);
    ASSERT_TRUE(network.Banner());
    EXPECT_TRUE(network.Banner()->loaded);
    EXPECT_TRUE(network.Banner()->visible);
    EXPECT_EQ(network.Banner()->anchor, BannerAnchor::BottomCenter);
    network.HideBanner("banner");
    EXPECT_FALSE(network.Banner()->visible);

    // A width of 320 becomes 960 on the 1080 by 1920 canvas, three times as wide. Centred, that
    // leaves (1080 - 960) / 2 = 60 at the left, and the bottom anchor puts the top edge at 1920 -
    // 150 = 1770.
    const CanvasRect phone = BannerCanvasRect(BannerAnchor::BottomCenter, 320.0f);
    EXPECT_FLOAT_EQ(phone.width, 960.0f);
    EXPECT_FLOAT_EQ(phone.height, 150.0f);
    EXPECT_FLOAT_EQ(phone.x, 60.0f);
    EXPECT_FLOAT_EQ(phone.y, 1920.0f - 150.0f);
    // Three times 728 would be 2184, wider than the canvas, so the width has to be held to 1080.
    const CanvasRect tablet = BannerCanvasRect(BannerAnchor::TopCenter, 728.0f);
    EXPECT_LE(tablet.width, 1080.0f);
    EXPECT_FLOAT_EQ(tablet.y, 0.0f);
}

TEST(SimMobileAds, AppOpenLoadShowAndTheFiveEvents) {
    SimAdSettings s = Quick();
    SimMobileAds service(s);
    bool initialised = false;
    service.Initialize([&] { initialised = true; });
    std::shared_ptr<AppOpenAd> ad;
    std::string error;
    service.LoadAppOpenAd("unit", ScreenOrientation::Portrait, AdRequest{},
                          [&](std::shared_ptr<AppOpenAd> a, const AdError* e) {
                              ad = std::move(a);
                              // The error is null or describes the failure. Its text is copied
                              // here, so nothing depends on the AdError after the callback
                              // returns.
                              if (e) error = e->message;
                          });
    service.Advance(0.5);
    EXPECT_TRUE(initialised);
    EXPECT_FALSE(ad);
    service.Advance(0.5);
    ASSERT_TRUE(ad);
    EXPECT_TRUE(error.empty());

    // One list for all five events, so their order relative to each other is compared and not just
    // their number.
    std::vector<std::string> seen;
    ad->OnAdFullScreenContentOpened.Subscribe([&] { seen.push_back("opened"); });
    ad->OnAdImpressionRecorded.Subscribe([&] { seen.push_back("impression"); });
    ad->OnAdPaid.Subscribe([&](const AdValue& v) { seen.push_back("paid " + v.currencyCode); });
    ad->OnAdFullScreenContentClosed.Subscribe([&] { seen.push_back("closed"); });
    ad->OnAdFullScreenContentFailed.Subscribe([&](const AdError& e) { seen.push_back("failed: " + e.message); });
    ad->Show();
    service.Advance(0.0);
    EXPECT_TRUE(service.ShowingAppOpenAd());
    // No time has passed since the ad opened: an app-open ad has no countdown to wait for.
    EXPECT_TRUE(service.Close());
    ad->Show();  // a used ad cannot be shown again
    service.Advance(0.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "impression", "paid USD", "closed",
                                              "failed: The ad has already been shown."}));

    s.appOpenFails = true;
    service.SetSettings(s);
    // With ad already empty, the check that it is empty would pass even if the callback never ran.
    // The "No fill." message is what proves that it did.
    ad.reset();
    service.LoadAppOpenAd("unit", ScreenOrientation::Portrait, AdRequest{},
                          [&](std::shared_ptr<AppOpenAd> a, const AdError* e) {
                              ad = std::move(a);
                              if (e) error = e->message;
                          });
    service.Advance(1.0);
    EXPECT_FALSE(ad);
    EXPECT_EQ(error, "No fill.");
}

TEST(SimMobileAds, FocusAndPauseBecomeOneNotificationPerChange) {
    SimMobileAds service;
    std::vector<AppState> states;
    service.AppStateChanged.Subscribe([&](AppState s) { states.push_back(s); });
    // Losing focus and being paused both mean the background, so four calls give two
    // notifications. The list does not tell which of the last two calls brings the foreground one.
    service.ApplicationFocus(false);
    service.ApplicationPause(true);  // already in the background
    service.ApplicationPause(false);
    service.ApplicationFocus(true);
    EXPECT_EQ(states, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
}
