// The ads manager's callback contract, its analytics, its start-up, and the
// pausing entry AdAssignment.
#include <gtest/gtest.h>

#include <algorithm>

#include "RecordingAdNetwork.h"
#include "RecordingAnalytics.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/FrameDriver.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/sim/SimAdNetwork.h"
#include "platform/sim/SimServices.h"
#include "sdk/ads/AdAssignment.h"
#include "sdk/ads/AdTesting.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/ads/AdsServices.h"
#include "sdk/ads/Runner.h"
#include "support/TempDir.h"

using namespace TSDK;
using TSDK::Ads::AdsManager;

namespace {

// A scene with the ads manager over a network the test drives by hand.
struct Rig {
    RecordingAdNetwork network;  // outlives the scene, whose manager lets go of it
    engine::Scene scene;
    engine::FixedStepDriver driver{scene};
    AdsManager* manager = nullptr;

    // The order matters: empty slots first, then the network made current, then the scene started,
    // so that the adapter finds this network in the first frame. What start-up recorded is dropped
    // at the end, so tests see only calls made after it.
    Rig() {
        AdsServices::Clear();
        engine::AdNetwork::SetCurrent(&network);
        TSDK::Runner::Run(scene);
        // The scene owns the manager; this pointer is good only while the scene lives.
        manager = AdsManager::Registered();
        driver.Step();  // the manager's first frame starts the adapter
        network.calls.clear();
    }
    // This body runs before the members are destroyed, so no network is current any more when the
    // scene takes the manager down. The members then go in reverse order: driver, scene, network.
    ~Rig() {
        engine::AdNetwork::SetCurrent(nullptr);
        AdsServices::Clear();
    }
    // Compares the whole recorded line, so the unit id has to be part of `call`.
    bool Called(const std::string& call) const {
        return std::find(network.calls.begin(), network.calls.end(), call) != network.calls.end();
    }
};

enum class Ev { InterOpen, InterClose, RewardOpen, RewardClose, Reward, Frame };

// Network events are raised directly and run their handlers before this returns. Only Frame moves
// the scene on, by one step, which is when a finished ad is settled.
void Play(Rig& rig, Ev e) {
    const engine::AdEventInfo info{"unit", {}, "Coins", 1};
    switch (e) {
        case Ev::InterOpen: rig.network.InterstitialDisplayed.Raise(info); break;
        case Ev::InterClose: rig.network.InterstitialHidden.Raise(info); break;
        case Ev::RewardOpen: rig.network.RewardedDisplayed.Raise(info); break;
        case Ev::RewardClose: rig.network.RewardedHidden.Raise(info); break;
        case Ev::Reward: rig.network.RewardedReceivedReward.Raise(info); break;
        case Ev::Frame: rig.driver.Step(); break;
    }
}

}  // namespace

// Checks that each request ends in exactly one callback. When no ad can be shown, the failure
// arrives inside the request itself; otherwise the outcome waits for the frame after the ad has
// closed.
TEST(AdsManager, CallbackContract) {
    struct Case {
        const char* what;
        bool interstitialReady, rewardedReady, rewardedRequest;
        std::vector<Ev> events;  // after the request; the callbacks are counted before the last Frame too
        int rewards, fails;
        bool failInsideCall;
    };
    using enum Ev;
    // Some rows set the other ad kind ready on purpose. A ready rewarded ad does not replace a
    // missing interstitial, and a ready interstitial does not rescue a rewarded ad closed early.
    // The other way round, a rewarded request with only an interstitial ready shows that one and
    // rewards on its close. A reward that comes after the close still counts if it arrives before
    // the next frame.
    const Case cases[] = {
        {"interstitial ready", true, false, false, {InterOpen, InterClose, Frame}, 1, 0, false},
        {"interstitial not ready", false, true, false, {Frame}, 0, 1, true},
        {"rewarded watched", false, true, true, {RewardOpen, Reward, RewardClose, Frame}, 1, 0, false},
        {"rewarded closed early", true, true, true, {RewardOpen, RewardClose, Frame}, 0, 1, false},
        {"reward after the close", false, true, true, {RewardOpen, RewardClose, Reward, Frame}, 1, 0, false},
        {"fallback to an interstitial", true, false, true, {InterOpen, InterClose, Frame}, 1, 0, false},
        {"neither ready", false, false, true, {Frame}, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each row, so no callback or ready flag carries over.
        Rig rig;
        rig.network.interstitialReady = c.interstitialReady;
        rig.network.rewardedReady = c.rewardedReady;
        int rewards = 0, fails = 0;
        bool returned = false, failedInside = false;
        auto onReward = [&] { ++rewards; };
        auto onFail = [&] {
            ++fails;
            // Once true it stays true: it records that a failure came while the request had not
            // yet returned.
            failedInside = failedInside || !returned;
        };
        if (c.rewardedRequest)
            rig.manager->ShowRewardedAd(onReward, onFail, 10, LevelDifficulty::Hard, "GamePlay");
        else
            rig.manager->ShowInterstitialAd(onReward, onFail, 1, LevelDifficulty::Normal, "home");
        returned = true;
        EXPECT_EQ(failedInside, c.failInsideCall);
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            // Nothing is decided before the main-loop pass that follows the close.
            if (i + 1 == c.events.size() && !c.failInsideCall) {
                // With RewardOpen, Reward, RewardClose and Frame, this runs at i = 3, after the
                // close but before the frame, when neither callback may have run.
                EXPECT_EQ(rewards + fails, 0);
            }
            Play(rig, c.events[i]);
        }
        // Decided in that pass, and never again.
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(fails, c.fails);
        // Thirty further frames would reveal a callback that runs a second time.
        rig.driver.Step(30);
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(fails, c.fails);
        // Every request asks for the next interstitial; a rewarded one that
        // was not ready asks for the next rewarded ad too.
        if (!c.rewardedRequest || !c.rewardedReady) {
            // Checked for requests that take the interstitial path: an interstitial one, or a
            // rewarded one that found no rewarded ad ready.
            EXPECT_TRUE(rig.Called("LoadInterstitial 14e7c0a2d3f40002"));
        }
        if (c.rewardedRequest && !c.rewardedReady) {
            EXPECT_TRUE(rig.Called("LoadRewardedAd 2e3d0a1c5f640003"));
            EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning,
                                              "RewardedAd is not ready, show InterstitialAd instead"));
        }
    }
}

// Follows one request through both paths: the rewarded eligibility event is sent although no
// rewarded ad is ready, and the interstitial events come after it.
TEST(AdsManager, ARewardedRequestThatFallsBackReportsTheRewardedCallThenTheInterstitialSequence) {
    Rig rig;
    // Created after the rig, so events from start-up are not in the list.
    RecordingAnalytics analytics;
    rig.network.interstitialReady = true;
    rig.manager->ShowRewardedAd(nullptr, nullptr, 12, LevelDifficulty::Hard, "GamePlay");
    const std::string v = engine::Application::Version();
    // "GamePlay" becomes "gameplay" in both the event name and "af_where", level 12 is sent as the
    // text "12", and Hard as "hard". The two eligibility events carry no parameters.
    const std::vector<SentEvent> expected = {
        {"af_rewarded_ad_eligible", {}},
        {"af_inters_ad_eligible", {}},
        {"tessel_game_ad_show_interstitial_gameplay",
         {{"af_type", "interstitial"}, {"af_where", "gameplay"}, {"app_version", v}}},
        {"tessel_game_ad_show",
         {{"af_type", "interstitial"},
          {"af_level", "12"},
          {"af_difficulty", "hard"},
          {"af_where", "gameplay"},
          {"app_version", v}}},
    };
    EXPECT_EQ(analytics.events, expected);
    // Then the network's events: displayed, closed.
    analytics.events.clear();
    Play(rig, Ev::InterOpen);
    Play(rig, Ev::InterClose);
    EXPECT_EQ(analytics.Names(),
              (std::vector<std::string>{"af_inters_displayed", "tessel_game_ad_opened_interstitial",
                                        "tessel_game_ad_complete_interstitial"}));
}

TEST(AdsManager, ARewardedAdReportsItsSteps) {
    Rig rig;
    RecordingAnalytics analytics;
    rig.network.rewardedReady = true;
    rig.network.RewardedLoaded.Raise({});
    // The empty place is reported as "not_specified" at the end of the event name. Null callbacks
    // are accepted; the steps are reported all the same.
    rig.manager->ShowRewardedAd(nullptr, nullptr, 3, LevelDifficulty::Easy, "");
    Play(rig, Ev::RewardOpen);
    Play(rig, Ev::Reward);
    Play(rig, Ev::RewardClose);
    EXPECT_EQ(analytics.Names(),
              (std::vector<std::string>{"af_rewarded_api_called", "af_rewarded_ad_eligible",
                                        "tessel_game_ad_show_rewarded_video_not_specified", "tessel_game_ad_show",
                                        "af_rewarded_displayed", "tessel_game_ad_opened_rewarded_video",
                                        "af_rewarded_ad_completed", "tessel_game_ad_complete_rewarded_video"}));
    EXPECT_TRUE(rig.Called("ShowRewardedAd 2e3d0a1c5f640003"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Watched Rewarded Ad and reload it"));
    // A failed rewarded load asks again at once.
    rig.network.calls.clear();
    // The adapter only passes a failed rewarded load on, so this one new load comes from the
    // manager.
    rig.network.RewardedLoadFailed.Raise({});
    EXPECT_EQ(rig.network.calls, (std::vector<std::string>{"LoadRewardedAd 2e3d0a1c5f640003"}));
}

// Callbacks are not tied to the ad that was on screen when they were given: the manager keeps one
// pair, and a later request that gets shown replaces it.
TEST(AdsManager, ASecondRequestWhileAnAdIsOnScreenTakesOverTheCallbacks) {
    Rig rig;
    rig.network.rewardedReady = true;
    std::vector<std::string> ran;
    rig.manager->ShowRewardedAd([&] { ran.push_back("first reward"); }, [&] { ran.push_back("first fail"); }, 1,
                                LevelDifficulty::Hard, "a");
    Play(rig, Ev::RewardOpen);
    // Raises no events of its own here. The reward and close that follow belong to the ad already
    // open, yet they run the second pair, and the first pair never runs.
    rig.manager->ShowRewardedAd([&] { ran.push_back("second reward"); }, [&] { ran.push_back("second fail"); }, 1,
                                LevelDifficulty::Hard, "b");
    Play(rig, Ev::Reward);
    Play(rig, Ev::RewardClose);
    rig.driver.Step(5);
    EXPECT_EQ(ran, (std::vector<std::string>{"second reward"}));
    // A request that does not reach the screen leaves the stored pair alone.
    rig.network.rewardedReady = false;
    // Neither ad kind is ready now, so this request fails at once, and its null callbacks must not
    // overwrite the stored ones.
    rig.manager->ShowInterstitialAd(nullptr, nullptr, 0, LevelDifficulty::Hard, "");
    EXPECT_TRUE(rig.manager->OnReward);
}

// There is one manager per process: Instance creates it when none is registered and returns the
// same one afterwards, while an extra component is removed before it can start an adapter.
TEST(AdsManager, InstanceMakesTheManagerAndASecondOneGoesUnstarted) {
    RecordingAdNetwork network;
    engine::AdNetwork::SetCurrent(&network);
    {
        // The inner block destroys the scene while the network still exists, so the handler count
        // can be read afterwards.
        engine::Scene scene;
        engine::FixedStepDriver driver(scene);
        AdsManager& made = AdsManager::Instance(scene);
        EXPECT_EQ(made.Object().Name(), "[PersistentSingleton-AdsManager]");
        EXPECT_EQ(&AdsManager::Instance(scene), &made);
        EXPECT_TRUE(made.Object().KeptOnSceneChange());
        // A second manager added by hand, without going through Instance. Its whole object is gone
        // after two frames.
        engine::GameObject& second = scene.CreateObject("[AdsManager]");
        second.AddComponent<AdsManager>();
        driver.Step(2);
        EXPECT_EQ(scene.Find("[AdsManager]"), nullptr);
        EXPECT_EQ(std::count(network.calls.begin(), network.calls.end(), "Initialize"), 1);
        // Twelve and not 24: the second manager added no handlers.
        EXPECT_EQ(network.Subscribers(), 12u);
    }
    EXPECT_EQ(network.Subscribers(), 0u);  // the destroyed manager let go of the network
    EXPECT_EQ(AdsManager::Registered(), nullptr);
    engine::AdNetwork::SetCurrent(nullptr);
    AdsServices::Clear();
}

TEST(AdsManager, BannerCallsFollowTheAdaptersUseBanner) {
    // A content folder whose "max_conf" has no "UseBanner".
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "content" / "max_conf.json", R"({"BannerAdUnitId": "B", "BannerPosition": 1})");
    // The content folder is a setting of the whole process, so the current one is kept and put
    // back below.
    const std::filesystem::path content = engine::Application::ContentFolder();
    engine::ApplicationOptions options;
    options.dataFolder = dir / "data";
    options.contentFolder = dir / "content";
    // Must come before the rig, whose adapter reads "max_conf" during start-up.
    ASSERT_TRUE(engine::Application::Init(options));
    {
        Rig rig;
        rig.manager->ShowBanner();
        rig.manager->HideBanner();
        rig.manager->ShowBannerCustom();
        // With "UseBanner" missing, which reads as false, all three banner calls stop before they
        // reach the network.
        EXPECT_TRUE(rig.network.calls.empty());
    }
    options.contentFolder = content;
    // Brings the usual content back, both for the second rig below and for tests that run later.
    ASSERT_TRUE(engine::Application::Init(options));
    Rig rig;
    rig.manager->HideBanner();
    rig.manager->ShowBanner();
    // The same calls now get through, in the order made, with the banner unit from the usual
    // content.
    EXPECT_EQ(rig.network.calls, (std::vector<std::string>{"HideBanner b4a1e0c2d3f40001", "ShowBanner b4a1e0c2d3f40001"}));
}

// Uses the simulated network, which needs time to load and play ads, to show that an ad still runs
// to its end while the game's time scale is zero.
TEST(AdAssignment, StopsTimeAndAudioWhileTheTestAdRunsInRealTime) {
    AdsServices::Clear();
    engine::SimAdSettings settings;
    settings.loadDelaySeconds = 0.5;
    settings.adSeconds = 2.0;
    engine::SimAdNetwork network(settings);
    engine::AdNetwork::SetCurrent(&network);
    {
        engine::Scene scene;
        engine::FixedStepDriver driver(scene);
        scene.CreateObject("Services").AddComponent<engine::SimServices>().network = &network;
        TSDK::Runner::Run(scene);
        AdAssignment& assignment = AdAssignment::Instance(scene);
        // Loading takes 0.5 seconds, so a limit of 2 leaves room for start-up.
        ASSERT_TRUE(driver.StepUntil([&] { return AdsManager::Registered()->IsRewardedAdReady(); }, 2.0));
        // A scale other than 1 tells putting the earlier value back apart from simply resetting it
        // to 1.
        scene.GetTime().SetTimeScale(0.5f);
        int completed = 0, failed = 0;
        assignment.ShowRewardedVideo([&] { ++completed; }, [&] { ++failed; }, "in_game", 4);
        EXPECT_EQ(scene.GetTime().TimeScale(), 0.0f);
        EXPECT_TRUE(scene.GetAudio().Paused());
        // The ad reaches its reward although the time scale is 0, so its clock cannot depend on
        // scaled time. The limit of 3 seconds is longer than the 2 second ad.
        ASSERT_TRUE(driver.StepUntil([&] { return network.Showing() && network.Showing()->rewardGranted; }, 3.0));
        EXPECT_EQ(scene.GetTime().TimeScale(), 0.0f);
        EXPECT_TRUE(network.Close());
        // Closing alone settles nothing. The callback, the time scale and the sound all wait for
        // the next frame.
        EXPECT_EQ(completed, 0);
        driver.Step();
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(scene.GetTime().TimeScale(), 0.5f);
        EXPECT_FALSE(scene.GetAudio().Paused());

    }
    // An interstitial that is not ready releases the game at once.
    engine::SimAdSettings none = settings;
    // With a fill rate of zero no ad ever loads, so each request below finds nothing ready.
    none.fillRate = 0.0;
    engine::SimAdNetwork empty(none);
    engine::AdNetwork::SetCurrent(&empty);
    {
        engine::Scene scene;
        engine::FixedStepDriver driver(scene);
        scene.CreateObject("Services").AddComponent<engine::SimServices>().network = &empty;
        AdAssignment& assignment = AdAssignment::Instance(scene);
        driver.Step(60);
        int failed = 0;
        assignment.ShowRewardedVideo(nullptr, [&] { ++failed; }, "menu", 2);
        // No frame is stepped between the request and this check: the failure is reported inside
        // the call, and the game is released by then too.
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(scene.GetTime().TimeScale(), 1.0f);
        EXPECT_FALSE(scene.GetAudio().Paused());
        // Takes no callbacks, so time and sound running on are what show that the game was not
        // left stopped.
        assignment.ShowInterstitial("menu", 2);
        EXPECT_EQ(scene.GetTime().TimeScale(), 1.0f);
        EXPECT_FALSE(scene.GetAudio().Paused());
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Show interstitial"));
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Show banner"));  // shown when it started
    }
    engine::AdNetwork::SetCurrent(nullptr);
    AdsServices::Clear();
}

TEST(AdTesting, EachButtonCallsTheManagerAndWritesItsProgress) {
    Rig rig;
    // Placed in the rig's scene, so the buttons reach the manager that the rig started.
    auto& testing = rig.scene.CreateObject("AdTesting").AddComponent<TSDK::AdTesting>();
    std::vector<std::string> shown;
    testing.OnLabelChanged = [&](const std::string& text) { shown.push_back(text); };
    testing.ShowBanner();
    testing.HideBanner();
    EXPECT_EQ(rig.network.calls,
              (std::vector<std::string>{"ShowBanner b4a1e0c2d3f40001", "HideBanner b4a1e0c2d3f40001"}));
    // Fails inside the call, so "Begin Inter" and "Failed Inter" both appear without a frame.
    testing.ShowInter();  // nothing ready
    rig.network.interstitialReady = true;
    testing.ShowInter();
    Play(rig, Ev::InterOpen);
    Play(rig, Ev::InterClose);
    // The success label needs this frame, because the reward callback runs in the pass after the
    // close.
    Play(rig, Ev::Frame);
    // Turned off again so that the next rewarded request cannot fall back to an interstitial and
    // succeed.
    rig.network.interstitialReady = false;
    testing.ShowReward();  // neither ready
    rig.network.rewardedReady = true;
    testing.ShowReward();
    Play(rig, Ev::RewardOpen);
    Play(rig, Ev::Reward);
    Play(rig, Ev::RewardClose);
    Play(rig, Ev::Frame);
    // Every label change in order: one for each banner button, then a begin and a result for each
    // of the four ad requests.
    EXPECT_EQ(shown, (std::vector<std::string>{"Show Banner", "Hide Banner", "Begin Inter", "Failed Inter",
                                               "Begin Inter", "Success Inter", "Begin Reward", "Failed Reward",
                                               "Begin Reward", "Success Reward"}));
    EXPECT_EQ(testing.Label(), "Success Reward");
}
