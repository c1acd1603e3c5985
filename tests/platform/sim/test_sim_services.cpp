// The stand-ins inside the frame loop: real-time countdowns, the keyboard
// kept from the game under a test ad, and what the test ad says.
#include <gtest/gtest.h>

#include "platform/FrameDriver.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/sim/SimAdNetwork.h"
#include "platform/sim/SimMobileAds.h"
#include "platform/sim/SimServices.h"
#include "platform/sim/TestAdFace.h"

using namespace engine;

namespace {

// Counts the frames in which the game saw D go down.
class KeyProbe : public Component {
public:
    int downs = 0;

protected:
    // GetKeyDown is true only in the frame where the key goes down, so holding the key does not
    // add to the count.
    void Update() override { downs += Input::GetKeyDown(Key::D) ? 1 : 0; }
};

// A headless game whose frames are stepped by the driver. SimServices is what passes the frames on
// to the network and the mobile ads, so these tests never call Advance themselves. The services
// are declared before the scene and so outlive it, because the component in the scene keeps plain
// pointers to them.
struct Rig {
    SimAdNetwork network;
    SimMobileAds mobileAds;
    Scene scene;
    FixedStepDriver driver{scene};
    KeyProbe* probe = nullptr;
    SimServices* services = nullptr;

    Rig() {
        SimAdSettings s;
        s.loadDelaySeconds = 0.5;
        s.adSeconds = 2.0;
        network.SetSettings(s);
        // Input is shared by the whole program. It is reset here and in the destructor so that no
        // key stays down from one test to the next.
        Input::Reset();
        // No window runs the loop here, so the scene's input hook opens the input frame.
        scene.SetInputHook([] { Input::BeginFrame(); });
        probe = &scene.CreateObject("Game").AddComponent<KeyProbe>();
        services = &scene.CreateObject("Services").AddComponent<SimServices>();
        services->network = &network;
        services->mobileAds = &mobileAds;
    }
    ~Rig() { Input::Reset(); }
    // One frame sees the key down and a second sees it released, so pressing the same key again
    // counts as a new press.
    void Press(Key key) {
        Input::PressKey(key);
        driver.Step();
        Input::ReleaseKey(key);
        driver.Step();
    }
};

}  // namespace

TEST(SimServices, ATestAdCountsDownInRealTimeAndKeepsTheKeysFromTheGame) {
    Rig rig;
    rig.network.LoadInterstitial("inter");
    // Exactly the load delay set in the Rig.
    rig.driver.StepSeconds(0.5);
    ASSERT_TRUE(rig.network.IsInterstitialReady("inter"));
    rig.Press(Key::D);
    EXPECT_EQ(rig.probe->downs, 1);

    // With a time scale of 0 no game time passes, so the ad below can run out only if it is
    // counted in real time.
    rig.scene.GetTime().SetTimeScale(0.0f);  // the game stands still under the ad
    rig.network.ShowInterstitial("inter");
    rig.driver.Step(2);
    ASSERT_TRUE(rig.services->AdOnScreen());
    rig.Press(Key::D);
    rig.Press(Key::Escape);  // too early: an interstitial closes after its countdown
    EXPECT_EQ(rig.probe->downs, 1);
    EXPECT_TRUE(rig.services->AdOnScreen());

    rig.driver.StepSeconds(2.0);
    rig.Press(Key::Escape);
    EXPECT_FALSE(rig.services->AdOnScreen());
    rig.driver.Step();
    rig.Press(Key::D);
    // Two, not three: the D pressed under the ad is lost to the game, not delivered late.
    EXPECT_EQ(rig.probe->downs, 2);  // the game has its keys back
}

TEST(SimServices, TheAppOpenAdClosesWithItsButtonAndTheAppStateFollowsTheEngine) {
    Rig rig;
    std::vector<AppState> states;
    rig.mobileAds.AppStateChanged.Subscribe([&](AppState s) { states.push_back(s); });
    std::shared_ptr<AppOpenAd> ad;
    rig.mobileAds.LoadAppOpenAd("unit", ScreenOrientation::Portrait, AdRequest{},
                                [&](std::shared_ptr<AppOpenAd> a, const AdError*) { ad = std::move(a); });
    // The Rig's 0.5 s delay was given to the network only. The mobile ads run on their default
    // settings, hence the longer wait.
    rig.driver.StepSeconds(1.6);
    ASSERT_TRUE(ad);
    ad->Show();
    rig.driver.Step();
    EXPECT_EQ(DescribeTestAd(&rig.network, &rig.mobileAds).title, "Test app-open ad");
    EXPECT_TRUE(rig.services->CloseAd());
    EXPECT_FALSE(rig.services->AdOnScreen());
    // The scene's focus messages reach the mobile ads through the SimServices component and come
    // out as app states.
    rig.scene.SendApplicationFocus(false);
    rig.scene.SendApplicationFocus(true);
    EXPECT_EQ(states, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
}

TEST(TestAdFace, SaysWhatTheAdIsHowLongItRunsAndWhetherItCloses) {
    SimAdSettings s;
    s.loadDelaySeconds = 0.5;
    s.adSeconds = 3.0;
    SimAdNetwork network(s);
    // Either service may be null. With no ad showing, the face is not visible.
    EXPECT_FALSE(DescribeTestAd(&network, nullptr).visible);
    network.LoadRewardedAd("r");
    network.Advance(0.5);
    network.ShowRewardedAd("r");
    network.Advance(0.0);
    // Of 3.0 s, 2.2 remain. The countdown rounds up, so it says 3 s, and the last field is the
    // share already run, 0.8 / 3.
    network.Advance(0.8);
    TestAdFace face = DescribeTestAd(&network, nullptr);
    EXPECT_EQ(face, (TestAdFace{true, "TEST AD", "Test rewarded video", "Reward in 3 s", "Close (no reward)", true,
                                0.8f / 3.0f}));
    // 0.8 + 2.2 makes the full 3.0 s, so the reward is earned and the close label no longer warns
    // of losing it.
    network.Advance(2.2);
    network.Advance(0.0);
    face = DescribeTestAd(&network, nullptr);
    EXPECT_EQ(face.countdown, "Reward earned");
    EXPECT_EQ(face.closeLabel, "Close");
    network.Close();

    network.LoadInterstitial("i");
    network.Advance(0.5);
    network.ShowInterstitial("i");
    network.Advance(0.0);
    // Half of the 3.0 s is left, and 1.5 rounds up to 2 in both texts.
    network.Advance(1.5);
    face = DescribeTestAd(&network, nullptr);
    EXPECT_EQ(face.title, "Test interstitial");
    EXPECT_EQ(face.countdown, "Ad ends in 2 s");
    EXPECT_EQ(face.closeLabel, "Close in 2 s");
    EXPECT_FALSE(face.closeEnabled);
    network.Advance(1.5);
    face = DescribeTestAd(&network, nullptr);
    EXPECT_TRUE(face.closeEnabled);
    EXPECT_EQ(face.closeLabel, "Close");
    EXPECT_EQ(face.countdown, "");
}
