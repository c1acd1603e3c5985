// The ads sample screen as a view: its buttons pressed on the canvas.
#include <gtest/gtest.h>

#include "RecordingAdNetwork.h"
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "sdk/ads/AdTesting.h"
#include "sdk/ads/AdTestingView.h"
#include "sdk/ads/AdsServices.h"
#include "sdk/ads/Runner.h"

// Presses the sample screen's buttons with simulated pointer input and checks two results of each
// path: the text on the label and the calls that reach a recording ad network. The network is made
// current before the scene exists, then the runner and the view are built in that scene, and each
// tap steps the driver so that the press is handled. The inner block ends the scene before the
// network is detached and the ad services are cleared, because the network is a local object.
TEST(AdTestingView, ItsButtonsOnTheCanvasDriveTheManager) {
    RecordingAdNetwork network;
    engine::AdNetwork::SetCurrent(&network);
    {
        engine::RegisterEngineComponents();
        engine::Input::Reset();
        engine::Scene scene;
        engine::FixedStepDriver driver(scene);
        scene.SetInputHook([] { engine::Input::BeginFrame(); });
        TSDK::Runner::Run(scene);
        TSDK::AdTesting* testing = TSDK::ShowAdTestingView(scene);
        ASSERT_NE(testing, nullptr);
        driver.Step(2);
        auto tap = [&](const char* path) {
            engine::GameObject* root = &testing->Object();
            const auto r = root->FindChild(path)->GetComponent<engine::ui::RectTransform>()->WorldRect();
            // Press and release both land on the button's centre before the single step, so one
            // frame has to handle the whole click.
            engine::Input::PointerDown({r.x + r.width / 2, r.y + r.height / 2});
            engine::Input::PointerUp({r.x + r.width / 2, r.y + r.height / 2});
            driver.Step();
        };
        auto label = [&] { return testing->Object().FindChild("Panel/Label")->GetComponent<engine::ui::Label>()->text; };
        // Drops the calls made during start-up, so that the exact comparison below sees just the
        // two banner taps.
        network.calls.clear();
        tap("Panel/HideBanner");
        EXPECT_EQ(label(), "Hide Banner");
        tap("Panel/ShowBanner");
        EXPECT_EQ(label(), "Show Banner");
        EXPECT_EQ(network.calls,
                  (std::vector<std::string>{"HideBanner b4a1e0c2d3f40001", "ShowBanner b4a1e0c2d3f40001"}));
        tap("Panel/ShowInter");
        EXPECT_EQ(label(), "Failed Inter");
        network.rewardedReady = true;
        tap("Panel/ShowReward");
        EXPECT_EQ(label(), "Begin Reward");
        // The reward comes before the ad is hidden, and the label is read again after one more
        // step.
        network.RewardedReceivedReward.Raise({});
        network.RewardedHidden.Raise({});
        driver.Step();
        EXPECT_EQ(label(), "Success Reward");
        engine::Input::Reset();
    }
    engine::AdNetwork::SetCurrent(nullptr);
    TSDK::AdsServices::Clear();
}
