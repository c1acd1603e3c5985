// Swipes: the rule that tells a swipe from a tap and a diagonal, and the two
// ways swipes come in through the UI: an area behind the buttons (a press on a
// button stays the button's), and every press that does not begin on a button.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/FrameDriver.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/ui/Swipe.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace {
using namespace engine;
using namespace engine::ui;
using nlohmann::json;

TEST(SwipeRule, TapsDiagonalsAndTheMainAxis) {
    const SwipeRule rule;  // 90 px, main axis 1.5 times the other
    struct Case {
        Vector2 to;  // from (500, 800)
        std::optional<Direction> expected;
    };
    const Case cases[] = {
        {{500, 800}, std::nullopt},             // a tap
        {{589, 800}, std::nullopt},             // just short
        {{590, 800}, Direction::Right},         // just far enough
        {{410, 800}, Direction::Left},
        {{500, 700}, Direction::Up},            // y grows downwards
        {{500, 950}, Direction::Down},
        {{650, 860}, Direction::Right},         // sideways with some drift: 150 against 60
        {{560, 710}, Direction::Up},            // 90 up against 60 across: exactly 1.5
        {{620, 900}, std::nullopt},             // 120 against 100: a diagonal
        {{400, 700}, std::nullopt},             // a perfect diagonal
    };
    for (const Case& c : cases) EXPECT_EQ(rule.Classify({500, 800}, c.to), c.expected) << c.to.x << ", " << c.to.y;
    const SwipeRule longer{.minDistance = 200.0f, .axisRatio = 1.0f};
    EXPECT_EQ(longer.Classify({0, 0}, {150, 0}), std::nullopt);
    EXPECT_EQ(longer.Classify({0, 0}, {0, 210}), Direction::Down);
}

TEST(SwipeTracker, AnswersOnReleaseOnlyForAPressItSawBegin) {
    SwipeTracker tracker;
    EXPECT_EQ(tracker.Feed({PointerPhase::Up, {900, 0}}), std::nullopt);  // no press began
    EXPECT_EQ(tracker.Feed({PointerPhase::Down, {100, 100}}), std::nullopt);
    EXPECT_EQ(tracker.Feed({PointerPhase::Move, {400, 100}}), std::nullopt);  // not before the release
    EXPECT_EQ(tracker.Feed({PointerPhase::Up, {400, 120}, true}), Direction::Right);
    EXPECT_FALSE(tracker.Pressed());
}

class SwipeUi : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents();
        Input::Reset();
        scene.SetInputHook([] { Input::BeginFrame(); });
    }
    void TearDown() override { Input::Reset(); }

    // A press at `from`, moved over 12 frames (0.2 s) to `to`, released there.
    void Drag(Vector2 from, Vector2 to, bool touch = false) {
        Input::PointerDown(from, touch);
        driver.Step();
        for (int i = 1; i <= 12; ++i) {
            Input::PointerMove(Vector2::Lerp(from, to, float(i) / 12.0f), touch);
            driver.Step();
        }
        Input::PointerUp(to, touch);
        driver.Step();
    }
    void Tap(Vector2 at) {
        Input::PointerDown(at);
        Input::PointerUp(at);
        driver.Step();
    }

    Scene scene;
    FixedStepDriver driver{scene};
};

json Rect(float x, float y, float w, float h) {
    return {{"type", "RectTransform"}, {"anchor", {0, 0}}, {"size", {w, h}}, {"anchoredPosition", {x, y}}};
}

TEST_F(SwipeUi, TheAreaBehindTheButtonsSwipesAndAPressOnAButtonStaysTheButtons) {
    // The area fills the lower half; a button is drawn over it, a sibling.
    const json tree = {
        {"name", "Canvas"},
        {"components", json::array({{{"type", "Canvas"}}, {{"type", "RectTransform"}}})},
        {"children",
         json::array({
             {{"name", "Board"}, {"components", json::array({Rect(0, 960, 1080, 960), {{"type", "Image"}}, {{"type", "SwipeArea"}}})}},
             {{"name", "Left"}, {"components", json::array({Rect(100, 1600, 200, 200), {{"type", "Image"}}, {{"type", "Button"}}})}},
         })},
    };
    GameObject* root = Templates::Instantiate(scene, tree, "test");
    ASSERT_NE(root, nullptr);
    std::vector<Direction> swipes;
    root->FindChild("Board")->GetComponent<SwipeArea>()->onSwipe = [&](Direction d) { swipes.push_back(d); };
    int clicks = 0;
    root->FindChild("Left")->GetComponent<Button>()->AddListener([&] { ++clicks; });

    Drag({600, 1200}, {900, 1230});        // a mouse drag to the right
    Drag({600, 1700}, {600, 1100}, true);  // a finger upwards
    Tap({600, 1200});                      // a tap on the board is no swipe
    Drag({600, 1200}, {640, 1210});        // nor a short drag
    Drag({600, 1200}, {800, 1400});        // nor a diagonal
    EXPECT_EQ(swipes, (std::vector<Direction>{Direction::Right, Direction::Up}));
    EXPECT_EQ(clicks, 0);

    // A swipe that begins on the button: the button's press, released on it a click, elsewhere nothing.
    Drag({150, 1700}, {290, 1700});
    EXPECT_EQ(clicks, 1);
    Drag({150, 1700}, {600, 1700});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(swipes.size(), 2u);
    // Above the area nothing swipes.
    Drag({600, 300}, {900, 300});
    EXPECT_EQ(swipes.size(), 2u);
}

TEST_F(SwipeUi, BoardSwipesLeaveThePressesThatBeginOnAButtonToIt) {
    const json tree = {
        {"name", "Canvas"},
        {"components", json::array({{{"type", "Canvas"}}, {{"type", "RectTransform"}}})},
        {"children", json::array({{{"name", "Up"}, {"components", json::array({Rect(400, 1600, 200, 200), {{"type", "Image"}}, {{"type", "Button"}}})}}})},
    };
    ASSERT_NE(Templates::Instantiate(scene, tree, "test"), nullptr);
    auto& world = scene.CreateObject("Board").AddComponent<WorldSwipes>();
    std::vector<Direction> swipes;
    world.onSwipe = [&](Direction d) { swipes.push_back(d); };
    int clicks = 0;
    scene.FindComponents<Button>().front()->AddListener([&] { ++clicks; });
    Drag({500, 900}, {500, 1200});   // on the world: down
    Drag({500, 1700}, {500, 1300});  // begins on the button: not the world's
    Tap({500, 900});
    // Begun on the world and let go over the button (a swipe down onto the
    // pad, by mouse and by finger): still the world's, and no click.
    Drag({500, 1300}, {500, 1700});
    Drag({500, 1300}, {500, 1700}, true);
    EXPECT_EQ(swipes, (std::vector<Direction>{Direction::Down, Direction::Down, Direction::Down}));
    EXPECT_EQ(clicks, 0);
}

}  // namespace
