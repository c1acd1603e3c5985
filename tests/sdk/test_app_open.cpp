// The app-open ad, its 4-hour life, and the ad services start-up of the game
// controller.
#include <gtest/gtest.h>

#include "RecordingAdNetwork.h"
#include "game/core/GameScene.h"
#include "game/core/TUVGameController.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/sim/SimMobileAds.h"
#include "platform/sim/SimServices.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/ads/AdsServices.h"
#include "sdk/ads/AppOpenAdManager.h"

using namespace std::chrono;
using TSDK::AppOpenAdManager;

namespace {

// The one app-open manager, on a stand-in service and a clock the test moves.
struct AppOpenRig {
    // The functions given to the manager capture this rig by address and return this member, so a
    // rig must stay where it was built and must not be copied or moved.
    engine::SimMobileAds service;
    // A fixed start that moves only when a test adds to it, which makes an ad's age exact to the
    // microsecond.
    system_clock::time_point now = system_clock::time_point(hours(500000));
    // The manager is a single shared object, so its state outlives each rig. That is why both the
    // constructor and the destructor reset it.
    AppOpenAdManager& manager = AppOpenAdManager::Instance();

    AppOpenRig() {
        engine::SimAdSettings s;
        // With a delay of one second, a load is finished by Advance(1.0) and is still pending
        // before that.
        s.loadDelaySeconds = 1.0;
        service.SetSettings(s);
        manager.ad.reset();
        manager.isShowingAd = false;
        manager.Now = [this] { return now; };
        manager.Service = [this]() -> engine::MobileAds& { return service; };
        engine::Log::Clear();
    }
    // Gives the manager back the real clock and the current service. Left in place, the functions
    // set by the constructor would point into a destroyed rig.
    ~AppOpenRig() {
        manager.ad.reset();
        manager.isShowingAd = false;
        manager.Now = [] { return system_clock::now(); };
        manager.Service = []() -> engine::MobileAds& { return engine::MobileAds::Current(); };
    }
    // Loads an ad and waits for it. The manager's clock stands still while the service advances,
    // so the ad has age zero on return. The assertion only leaves this helper; a test that calls
    // it goes on after a failure.
    void Loaded() {
        manager.LoadAd();
        service.Advance(1.0);
        ASSERT_TRUE(manager.ad);
    }
};

}  // namespace

TEST(AppOpenAdManager, AnAdIsGoodForStrictlyLessThanFourHours) {
    struct Case {
        minutes age;
        bool shown;
    };
    // Hours convert to minutes without loss, so the second case is 239 minutes and is shown, while
    // 240 minutes is already too old. The trace below prints the age in minutes.
    for (const Case c : {Case{minutes(0), true}, Case{hours(3) + minutes(59), true}, Case{hours(4), false},
                         Case{hours(5), false}}) {
        SCOPED_TRACE(c.age.count());
        AppOpenRig rig;
        rig.Loaded();
        // Counted after the first load, so that the later comparison notices a load started by
        // showing or by refusing to show.
        const int loads = rig.service.LoadsStarted();
        rig.now += c.age;
        EXPECT_EQ(rig.manager.IsAdAvailable(), c.shown);
        rig.manager.ShowAdIfAvailable();
        // Advancing by zero delivers what is already due without letting time pass.
        rig.service.Advance(0.0);
        EXPECT_EQ(rig.service.ShowingAppOpenAd(), c.shown);
        EXPECT_EQ(rig.manager.isShowingAd, c.shown);
        EXPECT_EQ(rig.service.LoadsStarted(), loads);  // an expired ad is not replaced here
    }
    // Just under 4 hours in whole microseconds still counts; exactly 4 hours does not.
    AppOpenRig rig;
    rig.Loaded();
    // Microseconds are used because some implementations of system_clock count no finer, and a
    // smaller unit would not convert implicitly.
    rig.now += hours(4) - microseconds(1);
    EXPECT_TRUE(rig.manager.IsAdAvailable());
    rig.now += microseconds(1);
    EXPECT_FALSE(rig.manager.IsAdAvailable());
}

// Follows one ad through its life: loaded, shown, closed and replaced. The load counter is checked
// at each stage, because it is what separates a call that did nothing from one that started work.
TEST(AppOpenAdManager, ShowsOnceLogsEachEventAndLoadsTheNextAfterDismissal) {
    AppOpenRig rig;
    rig.manager.LoadAd();
    rig.manager.LoadAd();  // no guard while loading: a second load starts
    EXPECT_EQ(rig.service.LoadsStarted(), 2);
    // Both pending loads fall due in this one second, and the manager then holds an ad.
    rig.service.Advance(1.0);
    rig.manager.LoadAd();  // available: nothing
    EXPECT_EQ(rig.service.LoadsStarted(), 2);
    rig.manager.ShowAdIfAvailable();
    rig.service.Advance(0.0);
    rig.manager.ShowAdIfAvailable();  // already on screen: not a second one
    rig.service.Advance(0.0);
    EXPECT_TRUE(rig.manager.isShowingAd);
    EXPECT_TRUE(engine::Log::Contains("Displayed app open ad"));
    EXPECT_TRUE(engine::Log::Contains("Recorded ad impression"));
    // The text stops inside the message on purpose: the search is for a part of the line, and the
    // rest is left unchecked.
    EXPECT_TRUE(engine::Log::Contains("Received paid event. (currency: USD, value: 1000"));
    // A second attempt to present while the ad is on screen would have shown up as this failure.
    EXPECT_FALSE(engine::Log::Contains("Failed to present"));
    // Closing is what drops the used ad, clears the showing flag and starts the next load: two
    // loads before it, three after. The next ad is not there yet, as its delay has not passed.
    EXPECT_TRUE(rig.service.Close());
    EXPECT_TRUE(engine::Log::Contains("Closed app open ad"));
    EXPECT_FALSE(rig.manager.isShowingAd);
    EXPECT_FALSE(rig.manager.ad);
    EXPECT_EQ(rig.service.LoadsStarted(), 3);
}

TEST(AppOpenAdManager, LoadAndPresentationFailuresAreLoggedAndLoadAgain) {
    AppOpenRig rig;
    // SetSettings takes the whole set, so the load delay has to be given again beside the failure
    // flag.
    engine::SimAdSettings s;
    s.loadDelaySeconds = 1.0;
    s.appOpenFails = true;
    rig.service.SetSettings(s);
    rig.manager.LoadAd();
    rig.service.Advance(1.0);
    EXPECT_TRUE(engine::Log::Contains("Failed to load the ad. (reason: No fill.)"));
    EXPECT_FALSE(rig.manager.ad);

    s.appOpenFails = false;
    s.displayFails = true;
    rig.service.SetSettings(s);
    // The earlier failure must not block this load. It succeeds because only the presentation is
    // set to fail now.
    rig.Loaded();
    rig.manager.ShowAdIfAvailable();
    rig.service.Advance(0.0);
    EXPECT_TRUE(engine::Log::Contains("Failed to present the ad (reason: The test ad could not be presented.)"));
    EXPECT_FALSE(rig.manager.ad);
    EXPECT_FALSE(rig.manager.isShowingAd);
    // The counter covers the whole test, with the failed load and the one made by Loaded included.
    EXPECT_EQ(rig.service.LoadsStarted(), 3);
}

// Runs the real game without a display and checks that its controller starts both ad services,
// reports pause and resume, shows the app-open ad on return, and stops listening once it is
// destroyed.
TEST(TUVGameController, StartsTheAdServicesAndFollowsTheApplicationState) {
    RecordingAdNetwork network;
    engine::SimMobileAds mobileAds;
    // Both services must be current before the game is built, since its first step already uses
    // them.
    engine::AdNetwork::SetCurrent(&network);
    engine::MobileAds::SetCurrent(&mobileAds);
    AppOpenAdManager& appOpen = AppOpenAdManager::Instance();
    // No rig is used here, so the state left in the shared manager is cleared by hand.
    appOpen.ad.reset();
    appOpen.isShowingAd = false;
    {
        HeadlessGame game;
        ASSERT_TRUE(game.Ok());
        // Hands the service to the scene. From here the game's own steps carry the load forward,
        // and the test does not advance the service itself until the ad is to be shown.
        game.Scene().CreateObject("Services").AddComponent<engine::SimServices>().mobileAds = &mobileAds;
        game.Step();
        // The banner through the manager; the mobile ads service configured and started.
        ASSERT_NE(TSDK::Ads::AdsManager::Registered(), nullptr);
        // A search rather than a comparison of the full list, because start-up may make other
        // calls too.
        EXPECT_NE(std::find(network.calls.begin(), network.calls.end(), "ShowBanner b4a1e0c2d3f40001"),
                  network.calls.end());
        EXPECT_TRUE(mobileAds.Configuration().sameAppKeyEnabled);
        EXPECT_TRUE(mobileAds.Initialized());
        EXPECT_EQ(mobileAds.LoadsStarted(), 1);
        game.Step(120);  // the app-open ad has loaded
        ASSERT_TRUE(appOpen.ad);

        engine::Log::Clear();
        game.Scene().SendApplicationPause(true);
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "App State is Background"));
        // One line in all: going to the background reports the state and does nothing else that
        // logs.
        EXPECT_EQ(engine::Log::Entries().size(), 1u);
        game.Scene().SendApplicationPause(false);
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "App State is Foreground"));
        mobileAds.Advance(0.0);
        EXPECT_TRUE(mobileAds.ShowingAppOpenAd());
        EXPECT_TRUE(appOpen.isShowingAd);
        mobileAds.Close();
    }
    // The controller is gone: notifications reach nobody.
    engine::Log::Clear();
    // A controller still subscribed here would be called after its destruction. The silent log
    // shows that it has unsubscribed.
    mobileAds.ApplicationFocus(false);
    EXPECT_FALSE(engine::Log::Contains("App State is"));
    // The manager outlives this test while the services are locals, so its ad is released and both
    // pointers are cleared before they go out of scope.
    appOpen.ad.reset();
    appOpen.isShowingAd = false;
    engine::MobileAds::SetCurrent(nullptr);
    engine::AdNetwork::SetCurrent(nullptr);
    TSDK::AdsServices::Clear();
}
