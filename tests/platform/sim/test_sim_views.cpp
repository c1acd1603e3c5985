// The test ads on the UI canvas, headless: what they show, the close button,
// and no pointer reaching the game under them.
#include <gtest/gtest.h>

#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/sim/SimAdNetwork.h"
#include "platform/sim/SimServices.h"
#include "platform/sim/TestAdViews.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

using namespace engine;

namespace {

// The network, the services component and the views, wired as a chain: the views read the
// services, which read the network. The tests change the network, step the driver and look at the
// canvas objects.
struct Rig {
    SimAdNetwork network;
    Scene scene;
    FixedStepDriver driver{scene};
    SimServices* services = nullptr;
    TestAdViews* views = nullptr;

    Rig() {
        RegisterEngineComponents();
        Input::Reset();
        SimAdSettings s;
        s.loadDelaySeconds = 0.5;
        s.adSeconds = 2.0;
        network.SetSettings(s);
        scene.SetInputHook([] { Input::BeginFrame(); });
        services = &scene.CreateObject("Services").AddComponent<SimServices>();
        services->network = &network;
        views = &scene.CreateObject("Views").AddComponent<TestAdViews>();
        views->services = services;
        // One frame for the views to build their objects, because the tests use Ad() right after
        // making the Rig.
        driver.Step();
    }
    ~Rig() { Input::Reset(); }
    // The path must name an existing child with a Label, as both results are dereferenced
    // directly.
    ui::Label& LabelAt(const char* path) { return *views->Ad()->FindChild(path)->GetComponent<ui::Label>(); }
    // Down and up fall in the same frame, so one step handles the whole tap.
    void Tap(Vector2 at) {
        Input::PointerDown(at);
        Input::PointerUp(at);
        driver.Step();
    }
};

}  // namespace

TEST(TestAdViews, TheRewardedAdShowsItsCountdownAndClosesWithItsButton) {
    Rig rig;
    ASSERT_NE(rig.views->Ad(), nullptr);
    EXPECT_FALSE(rig.views->Ad()->ActiveSelf());
    rig.network.LoadRewardedAd("r");
    rig.driver.StepSeconds(0.5);
    rig.network.ShowRewardedAd("r");
    // After 1.1 of the 2.0 s about 0.9 s remain, which the countdown rounds up to 1.
    rig.driver.StepSeconds(1.1);
    ASSERT_TRUE(rig.views->Ad()->ActiveSelf());
    EXPECT_EQ(rig.LabelAt("Card/Badge/Text").text, "TEST AD");
    EXPECT_EQ(rig.LabelAt("Card/Title").text, "Test rewarded video");
    EXPECT_EQ(rig.LabelAt("Card/Countdown").text, "Reward in 1 s");
    EXPECT_EQ(rig.LabelAt("Card/Close/Text").text, "Close (no reward)");

    // A tap anywhere but the button is the ad's, not the game's.
    rig.Tap({540, 300});
    // World pointer events are the ones the UI leaves to the game; an empty list means the ad took
    // the tap.
    EXPECT_TRUE(rig.scene.Ui().WorldPointerEvents().empty());
    EXPECT_TRUE(rig.network.Showing());

    // The button's place is read from the layout and tapped in its middle, so the test does not
    // depend on where the card puts it.
    const ui::Rect close = rig.views->Ad()->FindChild("Card/Close")->GetComponent<ui::RectTransform>()->WorldRect();
    rig.Tap({close.x + close.width / 2, close.y + close.height / 2});
    EXPECT_FALSE(rig.network.Showing());
    // The tap closes the ad in the network; one more frame lets the view follow and hide itself.
    rig.driver.Step();
    EXPECT_FALSE(rig.views->Ad()->ActiveSelf());
}

TEST(TestAdViews, AnInterstitialsButtonWaitsForTheCountdownAndTheBannerFollowsTheNetwork) {
    Rig rig;
    rig.network.LoadInterstitial("i");
    rig.network.CreateBanner("b", BannerAnchor::TopCenter);
    // Both loads take 0.5 s, so the interstitial and the banner are ready together.
    rig.driver.StepSeconds(0.5);
    EXPECT_FALSE(rig.views->Banner()->ActiveSelf());  // loaded but not shown
    rig.network.ShowBanner("b");
    rig.driver.Step(2);  // shown in this frame, laid out in the next
    ASSERT_TRUE(rig.views->Banner()->ActiveSelf());
    const ui::Rect strip = rig.views->Banner()->FindChild("Strip")->GetComponent<ui::RectTransform>()->WorldRect();
    // The top anchor puts the strip at 0. No width was set, so these are the measures of the
    // default banner.
    EXPECT_FLOAT_EQ(strip.y, 0.0f);
    EXPECT_FLOAT_EQ(strip.width, 960.0f);
    EXPECT_FLOAT_EQ(strip.height, 150.0f);

    rig.network.ShowInterstitial("i");
    // Two frames take very little off the 2.0 s, and rounding up still gives 2.
    rig.driver.Step(2);
    auto* button = rig.views->Ad()->FindChild("Card/Close")->GetComponent<ui::Button>();
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(rig.LabelAt("Card/Close/Text").text, "Close in 2 s");
    rig.driver.StepSeconds(2.0);
    // The same button object is read before and after the countdown, so the view has to update it
    // in place.
    EXPECT_TRUE(button->interactable);
    rig.network.HideBanner("b");
    rig.driver.Step();
    EXPECT_FALSE(rig.views->Banner()->ActiveSelf());
}
