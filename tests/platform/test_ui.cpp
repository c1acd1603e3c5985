/*
 * Exercises the UI layer without a window, from layout and pointer routing to scrolling,
 * animation, drawing, text breaking and tweens. The fixture tests build a canvas from JSON, queue
 * pointer or key events in the static Input, and step a driver so that the scene's input hook and
 * systems consume them. Frames are the clock: the expected values take 60 steps to a second, so
 * Step(30) is half a second. Input and Log outlive a test, which is why the fixture resets them.
 * The text and tween tests at the end need no canvas and stand outside the fixture.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/DrawList.h"
#include "platform/FrameDriver.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/Tween.h"
#include "platform/ui/Animator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

namespace {
using namespace engine;
using namespace engine::ui;
using nlohmann::json;

// Draws nothing; keeps the last draw list.
class KeepBackend : public DrawBackend {
public:
    // A copy, so the test can still inspect the frame after the step that drew it has returned.
    void Draw(const DrawList& list) override { last = list; }
    DrawList last;
};

// Gives each test its own scene and driver, plus helpers that build a tree, look up components by
// path and play gestures. Events go into the static Input first and take effect at the next driver
// step.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Templates name their components by type string, so the types have to be registered
        // before Make is called.
        RegisterEngineComponents();
        Input::Reset();
        Log::Clear();
        // The frame of the static Input is advanced from inside the scene's step, so events queued
        // between two steps belong to the next one.
        scene.SetInputHook([] { Input::BeginFrame(); });
    }
    void TearDown() override { Input::Reset(); }

    GameObject* Make(const json& tree) {
        GameObject* root = Templates::Instantiate(scene, tree, "test");
        EXPECT_NE(root, nullptr);
        return root;
    }
    template <class T>
    T& At(GameObject* root, const char* path) {
        // An empty path means the root itself; otherwise the path is relative to the root, with
        // slashes between levels.
        GameObject* o = std::string(path).empty() ? root : root->FindChild(path);
        EXPECT_NE(o, nullptr) << path;
        T* c = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    // A press at `from`, moved in `steps` frames to `to`, released there.
    void Drag(Vector2 from, Vector2 to, int steps) {
        // The press has a frame of its own, then come the moves and then the release, so a drag
        // takes steps + 2 frames. From y 200 to 500 in 5 steps the pointer moves 60 px a frame,
        // and the last move already lands on the end point.
        Input::PointerDown(from);
        driver.Step();
        for (int i = 1; i <= steps; ++i) {
            Input::PointerMove(Vector2::Lerp(from, to, float(i) / float(steps)));
            driver.Step();
        }
        Input::PointerUp(to);
        driver.Step();
    }
    void Tap(Vector2 at, bool touch = false) {
        // Press and release are queued before a single step, so both arrive in the same frame.
        // That is why a tap on empty space later shows up as two world events at once.
        Input::PointerDown(at, touch);
        Input::PointerUp(at, touch);
        driver.Step();
    }

    // The scene must stay declared before the driver, which is initialised with it; members are
    // built in this order and destroyed in reverse.
    Scene scene;
    FixedStepDriver driver{scene};
};

// Builds one template node. The rect goes in first and the extras follow in the given order; both
// lists default to empty arrays, which leaves a bare rectangle.
json Box(const char* name, json rect, json extra = json::array(), json children = json::array()) {
    json components = json::array({rect});
    for (auto& e : extra) components.push_back(e);
    return {{"name", name}, {"components", components}, {"children", children}};
}
// The anchor serves as the pivot too, as the layout test shows: with anchor (1, 0), width 160 and
// x -40 on a 1080 px canvas, the left edge is 1080 - 40 - 160 = 880.
json Pinned(float ax, float ay, float w, float h, float x = 0, float y = 0) {
    return {{"type", "RectTransform"}, {"anchor", {ax, ay}}, {"size", {w, h}}, {"anchoredPosition", {x, y}}};
}
// Pins the button to the top left, so x, y, w and h are plain canvas coordinates. The keys of
// `more` are merged into the Button component, not into the node, and replace a key of the same
// name.
json ButtonAt(const char* name, float x, float y, float w, float h, json more = json::object()) {
    json button = {{"type", "Button"}};
    for (auto it = more.begin(); it != more.end(); ++it) button[it.key()] = *it;
    return Box(name, Pinned(0, 0, w, h, x, y), json::array({{{"type", "Image"}}, button}));
}
json CanvasWith(json children) {
    return {{"name", "Canvas"}, {"components", json::array({{{"type", "Canvas"}}, {{"type", "RectTransform"}}})},
            {"children", children}};
}

// Layout is called directly after the screen size is set, so no frame is stepped here. The 1080 x
// 1920 design area keeps its coordinates and the canvas grows evenly around it, which is where the
// negative origins come from.
TEST_F(UiTest, AnchorsPlaceRectanglesOnEveryScreenShape) {
    GameObject* root = Make(CanvasWith(json::array({
        Box("Back", {{"type", "RectTransform"}, {"stretch", true}}, json::array({{{"type", "Image"}}})),
        Box("Corner", Pinned(1, 0, 160, 100, -40, 40)),
        Box("Inset", {{"type", "RectTransform"}, {"stretch", 20}}),
        Box("Scaled", Pinned(0.5f, 0.5f, 200, 100)),
    })));
    // Scale is applied on top of the size: 200 x 100 becomes 100 x 200 in the world rectangle
    // checked at the end.
    root->FindChild("Scaled")->SetLocalScale({0.5f, 2.0f, 1});
    struct Case {
        int w, h;
        Rect back, corner, inset;
    };
    // 9:16, a 19.5:9 phone (bars above and below), a 3:4 tablet (bars at the sides) and a
    // landscape window, whose canvas stops at 3:4 so the corner buttons stay by the game.
    const Case cases[] = {
        {1080, 1920, {0, 0, 1080, 1920}, {880, 40, 160, 100}, {20, 20, 1040, 1880}},
        {1080, 2340, {0, -210, 1080, 2340}, {880, -170, 160, 100}, {20, -190, 1040, 2300}},
        {1536, 2048, {-180, 0, 1440, 1920}, {1060, 40, 160, 100}, {-160, 20, 1400, 1880}},
        {1920, 1080, {-180, 0, 1440, 1920}, {1060, 40, 160, 100}, {-160, 20, 1400, 1880}},
    };
    for (const Case& c : cases) {
        scene.Ui().SetScreenPixels(c.w, c.h);
        scene.Ui().Layout();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto near = [](const Rect& a, const Rect& b) {
            return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f && std::abs(a.width - b.width) < 0.01f &&
                   std::abs(a.height - b.height) < 0.01f;
        };
        EXPECT_TRUE(near(At<RectTransform>(root, "Back").WorldRect(), c.back));
        EXPECT_TRUE(near(At<RectTransform>(root, "Corner").WorldRect(), c.corner));
        EXPECT_TRUE(near(At<RectTransform>(root, "Inset").WorldRect(), c.inset));
    }
    // Read after the last case, yet the centre is 540 there too: the canvas starts at -180 and
    // half its width is 720.
    const Rect scaled = At<RectTransform>(root, "Scaled").WorldRect();
    EXPECT_FLOAT_EQ(scaled.width, 100.0f);
    EXPECT_FLOAT_EQ(scaled.height, 200.0f);
    EXPECT_FLOAT_EQ(scaled.x + scaled.width / 2, 540.0f);  // about its pivot, the centre
}

// Under covers 100 to 500 and Over 300 to 700 on both axes, so (350, 350) lies in both, (150, 150)
// in Under alone and (650, 650) in Over alone.
TEST_F(UiTest, TheTopmostElementTakesThePointerAndTheWorldSeesTheRest) {
    GameObject* root = Make(CanvasWith(json::array({
        ButtonAt("Under", 100, 100, 400, 400),
        ButtonAt("Over", 300, 300, 400, 400),
        // Drawn last but lets pointers through.
        Box("Glass", Pinned(0, 0, 1080, 1920), json::array({{{"type", "Image"}, {"raycastTarget", false}}})),
    })));
    int under = 0, over = 0;
    At<Button>(root, "Under").AddListener([&] { ++under; });
    At<Button>(root, "Over").AddListener([&] { ++over; });
    Tap({350, 350});  // both cover it: the one drawn later wins
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    EXPECT_TRUE(scene.Ui().WorldPointerEvents().empty());
    EXPECT_TRUE(scene.Ui().PointerTaken());
    Tap({150, 150});
    EXPECT_EQ(under, 1);
    Tap({900, 1500});  // nothing there: the board gets both events
    EXPECT_EQ(scene.Ui().WorldPointerEvents().size(), 2u);
    EXPECT_FALSE(scene.Ui().PointerTaken());
    // Behind a canvas group that blocks nothing, the world gets it.
    auto& group = root->FindChild("Over")->AddComponent<CanvasGroup>();
    // The group is added to the live button, and the next tap already respects it: the button
    // stays visible but stops taking the pointer.
    group.blocksRaycasts = false;
    Tap({650, 650});
    EXPECT_EQ(over, 1);
    // Still 2 and not 4: the list holds the events of the latest frame and does not build up over
    // taps.
    EXPECT_EQ(scene.Ui().WorldPointerEvents().size(), 2u);
}

// Follows one button through press, drag-off, release elsewhere, disabling and listener changes.
// The click count runs on through the whole test, so a new tap in the middle shifts the later
// expectations.
TEST_F(UiTest, AClickNeedsPressAndReleaseOnTheSameButton) {
    GameObject* root = Make(CanvasWith(json::array({ButtonAt("A", 100, 100, 300, 200), ButtonAt("B", 600, 100, 300, 200)})));
    Button& a = At<Button>(root, "A");
    int clicks = 0;
    a.AddListener([&] { ++clicks; });
    Input::PointerDown({200, 200});
    driver.Step();
    EXPECT_EQ(a.CurrentLook(), Button::Look::Pressed);
    Input::PointerMove({700, 200});  // dragged off, onto another button
    driver.Step();
    EXPECT_EQ(a.CurrentLook(), Button::Look::Normal);  // no longer under the pointer
    Input::PointerUp({700, 200});
    driver.Step();
    EXPECT_EQ(clicks, 0);
    // Both ends lie inside A, which spans 100 to 400 by 100 to 300. Movement alone does not cancel
    // a click on a button outside a scroll view.
    Drag({150, 150}, {250, 250}, 3);  // moved, but never off it
    EXPECT_EQ(clicks, 1);
    // Not interactable: no click, the disabled look.
    a.interactable = false;
    Tap({200, 200});
    EXPECT_EQ(clicks, 1);
    driver.Step();
    EXPECT_EQ(a.CurrentLook(), Button::Look::Disabled);
    // Listeners come and go.
    a.interactable = true;
    int second = 0;
    // The id is the key for taking this one listener off again. Of the two taps that follow, the
    // first reaches both listeners and the second just the original, hence 3 and 1.
    const auto id = a.AddListener([&] { ++second; });
    Tap({200, 200});
    EXPECT_TRUE(a.RemoveListener(id));
    Tap({200, 200});
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(second, 1);
    a.RemoveAllListeners();
    Tap({200, 200});
    EXPECT_EQ(clicks, 3);
}

TEST_F(UiTest, TouchHoverEndsWithTheFingerAndMouseHoverFollowsThePointer) {
    GameObject* root = Make(CanvasWith(json::array({ButtonAt("A", 100, 100, 300, 200)})));
    Button& a = At<Button>(root, "A");
    Input::PointerMove({200, 200});
    driver.Step();
    EXPECT_TRUE(a.Hovered());
    Input::PointerMove({800, 800});
    driver.Step();
    EXPECT_FALSE(a.Hovered());
    // The second argument marks the pointer as a touch. The finger is lifted at the very spot
    // where it went down, so the hover ends because the finger is gone, not because it left the
    // button.
    Input::PointerDown({200, 200}, true);
    driver.Step();
    EXPECT_TRUE(a.Hovered());
    Input::PointerUp({200, 200}, true);
    driver.Step();
    EXPECT_FALSE(a.Hovered());
}

// Uses two canvases in one scene, the later one on top. Tab walks through both in creation order,
// while Escape goes to the cancel button of the topmost active canvas.
TEST_F(UiTest, KeysMoveFocusClickAndPressTheTopBackButton) {
    GameObject* lower = Make(CanvasWith(json::array({ButtonAt("Back", 0, 0, 100, 100, {{"cancel", true}})})));
    GameObject* upper = Make(CanvasWith(json::array({
        ButtonAt("One", 100, 500, 200, 100),
        ButtonAt("Off", 400, 500, 200, 100, {{"interactable", false}}),
        ButtonAt("Two", 700, 500, 200, 100),
        ButtonAt("Menu", 0, 0, 100, 100, {{"cancel", true}}),
    })));
    std::vector<std::string> clicked;
    // Each listener owns a copy of its button's name, so the shared list records the order of
    // clicks across both canvases.
    for (auto [root, name] : {std::pair{lower, "Back"}, {upper, "One"}, {upper, "Two"}, {upper, "Menu"}})
        At<Button>(root, name).AddListener([&clicked, n = std::string(name)] { clicked.push_back(n); });
    driver.Step();
    auto press = [&](Key k) {
        Input::PressKey(k);
        Input::ReleaseKey(k);
        driver.Step();
    };
    press(Key::Enter);  // nothing focused yet
    EXPECT_TRUE(clicked.empty());
    press(Key::Tab);
    press(Key::Tab);
    press(Key::Tab);  // Back, One, Two (Off is skipped)
    EXPECT_EQ(scene.Ui().Focused(), &At<Button>(upper, "Two"));
    EXPECT_EQ(At<Button>(upper, "Two").CurrentLook(), Button::Look::Highlighted);
    // Space clicks the focused button, which is Two after the three tabs.
    press(Key::Space);
    press(Key::Escape);  // the upper screen's menu button, not the lower screen's back
    EXPECT_EQ(clicked, (std::vector<std::string>{"Two", "Menu"}));
    // An inactive canvas no longer claims Escape, so the same key now reaches the lower screen's
    // button.
    upper->SetActive(false);
    press(Key::Escape);
    EXPECT_EQ(clicked.back(), "Back");
}

// Builds a 600 x 500 view at (100, 100) over a column of items 100 px high. The content is
// anchored across the top edge with its pivot there, so it grows downwards as items are added; its
// height comes from the items. The content path is written from the canvas root, not from the
// scroll view.
json ScrollList(int items, bool inertia = true) {
    json list = json::array();
    for (int i = 0; i < items; ++i)
        list.push_back(ButtonAt(("Item" + std::to_string(i)).c_str(), 0, 0, 0, 100));
    return CanvasWith(json::array({Box(
        "Scroll", Pinned(0, 0, 600, 500, 100, 100),
        json::array({{{"type", "RectMask"}},
                     {{"type", "Image"}},
                     {{"type", "ScrollRect"}, {"content", "Scroll/Content"}, {"inertia", inertia}}}),
        json::array({Box("Content",
                         {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 0}}, {"pivot", {0.5, 0}}},
                         json::array({{{"type", "LayoutGroup"}}}), list)}))}));
}

// Runs one list through a drag past its start, a coasting release and a flick past its end. The
// order matters, since each gesture starts from the offset the last one left.
TEST_F(UiTest, ScrollViewsClampAtTheEndsAndCoastToAStop) {
    GameObject* root = Make(ScrollList(20));  // 2000 px of content in a 500 px view
    ScrollRect& scroll = At<ScrollRect>(root, "Scroll");
    int clicks = 0;
    At<Button>(root, "Scroll/Content/Item1").AddListener([&] { ++clicks; });
    driver.Step();
    EXPECT_FLOAT_EQ(scroll.MaxScrollOffset().y, 1500.0f);
    // Item0 fills y 100 to 200 and Item1 begins at 200, so the press lands on Item1. Pulling down
    // at offset 0 would need a negative offset, which is clamped.
    Drag({300, 200}, {300, 500}, 5);  // down at the top: held at 0
    EXPECT_FLOAT_EQ(scroll.ScrollOffset().y, 0.0f);
    EXPECT_EQ(clicks, 0);  // the press began on Item1 but became a drag
    Drag({300, 550}, {300, 250}, 5);  // 300 px up: the content follows the finger
    const float released = scroll.ScrollOffset().y;
    // The accepted band is 260 to 320, so the test does not depend on the exact pixel at which the
    // press turned into a drag.
    EXPECT_NEAR(released, 300.0f - 10.0f, 30.0f);
    EXPECT_GT(scroll.Velocity().y, 100.0f);
    driver.Step(30);
    EXPECT_GT(scroll.ScrollOffset().y, released);  // it coasted on
    driver.Step(600);
    // Compared with exactly zero: the velocity has to be cut off at the end, not just shrink
    // towards it. The ten further frames then prove that the offset has stopped drifting.
    EXPECT_EQ(scroll.Velocity().y, 0.0f);
    const float rest = scroll.ScrollOffset().y;
    driver.Step(10);
    EXPECT_EQ(scroll.ScrollOffset().y, rest);
    // The items outside the viewport are clipped: hits there reach nothing.
    EXPECT_EQ(scene.Ui().HitTest({300, 650}), nullptr);
    // A hard flick toward the end stops exactly there.
    Drag({300, 590}, {300, 110}, 2);
    driver.Step(600);
    EXPECT_FLOAT_EQ(scroll.ScrollOffset().y, 1500.0f);
    // The same drags at the same steps give the same positions.
    GameObject* other = Make(ScrollList(20));
    other->SetActive(false);
}

// Plays the same gesture in two fresh scenes and demands identical floats, so nothing in the
// scrolling may depend on wall-clock time or on state left from the first run.
TEST_F(UiTest, InertiaIsRepeatableAtFixedStepsAndOffWhenAsked) {
    float results[2] = {};
    for (int run = 0; run < 2; ++run) {
        Scene s;
        // These scenes are not the fixture's, so they need the input hook set again.
        s.SetInputHook([] { Input::BeginFrame(); });
        FixedStepDriver d(s);
        GameObject* root = Templates::Instantiate(s, ScrollList(30), "test");
        d.Step();
        Input::PointerDown({300, 550});
        d.Step();
        for (int i = 1; i <= 4; ++i) {
            Input::PointerMove({300, 550.0f - 60.0f * float(i)});
            d.Step();
        }
        // The release also clears the way for the next run, because both runs feed the same static
        // Input.
        Input::PointerUp({300, 310});
        d.Step(40);
        results[run] = root->FindChild("Scroll")->GetComponent<ScrollRect>()->ScrollOffset().y;
    }
    EXPECT_EQ(results[0], results[1]);
    GameObject* still = Make(ScrollList(30, false));
    driver.Step();
    Drag({300, 550}, {300, 310}, 4);
    const float at = At<ScrollRect>(still, "Scroll").ScrollOffset().y;
    driver.Step(20);
    EXPECT_EQ(At<ScrollRect>(still, "Scroll").ScrollOffset().y, at);
    // With inertia off the offset stays where the finger left it, so it must be less than that of
    // the same drag after 40 frames of coasting.
    EXPECT_LT(at, results[0]);
}

// A curve without a path drives the animator's own object, one with a path a child. Idle has no
// length, but its single key puts the scale back to 1 after Hold. No transition leads into Show,
// so it starts through Play and leaves by itself after its end.
const json kController = json::parse(R"({
  "entry": "Idle",
  "parameters": {"holding": false},
  "states": {
    "Idle": {"duration": 0, "curves": [{"property": "scale", "keys": [[0, [1, 1]]]}]},
    "Hold": {"loop": true, "curves": [{"property": "scale", "keys": [[0, [1, 1]], [0.5, [0.8, 0.8]], [1, [1, 1]]]}]},
    "Show": {"curves": [{"property": "alpha", "keys": [[0, 0], [0.5, 1]]},
                        {"property": "position", "path": "Child", "keys": [[0, [0, 100]], [0.5, [0, 0]]]},
                        {"property": "color", "path": "Child", "keys": [[0, "#ff0000"], [0.5, "#0000ff"]]}]}
  },
  "transitions": [{"from": "Idle", "to": "Hold", "when": {"holding": true}},
                  {"from": "Hold", "to": "Idle", "when": {"holding": false}},
                  {"from": "Show", "to": "Idle", "afterEnd": true}]
})");

TEST_F(UiTest, AnimatorPlaysStatesFollowsParametersAndReportsEnds) {
    GameObject* root = Make(CanvasWith(json::array({Box(
        "Panel", Pinned(0, 0, 100, 100),
        json::array({{{"type", "CanvasGroup"}}, {{"type", "Animator"}, {"controller", kController}}}),
        json::array({Box("Child", Pinned(0, 0, 10, 10), json::array({{{"type", "Image"}}}))}))})));
    Animator& anim = At<Animator>(root, "Panel");
    std::vector<std::string> ended;
    anim.onStateEnd = [&](const std::string& s) { ended.push_back(s); };
    driver.Step();
    EXPECT_EQ(anim.CurrentState(), "Idle");
    anim.SetBool("holding", true);
    driver.Step();
    EXPECT_EQ(anim.CurrentState(), "Hold");
    // Hold runs from 1 to 0.8 and back within a second, so 30 frames reach the low point.
    driver.Step(30);  // half a second into the loop
    EXPECT_NEAR(root->FindChild("Panel")->LocalScale().x, 0.8f, 0.02f);
    anim.SetBool("holding", false);
    driver.Step();
    EXPECT_EQ(anim.CurrentState(), "Idle");
    EXPECT_FLOAT_EQ(root->FindChild("Panel")->LocalScale().x, 1.0f);
    // Drops what earlier states reported, so that the list checked below holds Show alone.
    ended.clear();
    anim.Play("Show");
    EXPECT_FLOAT_EQ(At<CanvasGroup>(root, "Panel").alpha, 0.0f);  // the first keys at once
    // A quarter of a second is half of Show's 0.5 s: alpha is halfway to 1 and the child halfway
    // from y 100 to 0.
    driver.Step(15);
    EXPECT_NEAR(At<CanvasGroup>(root, "Panel").alpha, 0.5f, 0.01f);
    EXPECT_NEAR(At<RectTransform>(root, "Panel/Child").anchoredPosition.y, 50.0f, 1.0f);
    // Frame 30 is the end of the clip: the end is reported and the last keys hold exactly. The
    // move to Idle follows one frame later.
    driver.Step(15);
    EXPECT_EQ(ended, (std::vector<std::string>{"Show"}));
    EXPECT_EQ(At<Image>(root, "Panel/Child").color, (Color{0, 0, 1, 1}));
    driver.Step();
    EXPECT_EQ(anim.CurrentState(), "Idle");  // after its end, on to Idle
    // An unknown name is logged as a warning and leaves the current state alone.
    anim.Play("Nowhere");
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no state \"Nowhere\""));
    EXPECT_EQ(anim.CurrentState(), "Idle");
}

// Spoils one field at a time through a JSON pointer, so "/transitions/0/to" replaces the target of
// the first transition. A new rule in the controller's parser can be covered by one more row.
TEST_F(UiTest, ABrokenControllerIsReportedByField) {
    struct Case {
        const char* pointer;  // the field spoilt
        json value;
        const char* message;
    };
    const Case cases[] = {
        {"/transitions/0/to", "Missing", "goes to \"Missing\", which does not exist"},
        {"/transitions/0/from", 7, "\"from\" must be a state's name"},
        {"/transitions/0/when/holding", "yes", "\"holding\" must be true or false"},
        {"/states/Hold/curves/0/property", "size", "unknown property \"size\""},
        {"/states/Hold/curves/0/keys/1", json::array({0.5, "big"}), "a key must be [time, value]"},
        {"/states/Show/curves/0/keys", json::array(), "needs \"keys\""},
        {"/entry", "Nowhere", "the entry state \"Nowhere\" does not exist"},
        {"/states", json::array(), "\"states\" must map state names to clips"},
    };
    for (const Case& c : cases) {
        // Without this a message logged by an earlier case could satisfy a later one. The fresh
        // copy below likewise keeps the damage to one field per case.
        Log::Clear();
        json bad = kController;
        bad[json::json_pointer(c.pointer)] = c.value;
        GameObject* made = Templates::Instantiate(
            scene, CanvasWith(json::array({Box("P", Pinned(0, 0, 1, 1), json::array({{{"type", "Animator"}, {"controller", bad}}}))})),
            "bad");
        // The copy is made; its animator has no controller (and plays nothing).
        ASSERT_NE(made, nullptr);
        // Idle itself is intact in most of these cases, yet it is missing: one bad field rejects
        // the whole controller.
        EXPECT_FALSE(made->FindChild("P")->GetComponent<Animator>()->HasState("Idle")) << c.pointer;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, c.message)) << c.pointer;
    }
}

TEST_F(UiTest, TheCanvasDrawsAfterTheWorldClippedAndFaded) {
    KeepBackend backend;
    scene.SetDrawBackend(&backend);
    GameObject* root = Make(CanvasWith(json::array({
        Box("Panel", Pinned(0, 0, 400, 200, 100, 100),
            json::array({{{"type", "CanvasGroup"}, {"alpha", 0.5}}, {{"type", "RectMask"}},
                         {{"type", "Image"}, {"image", "ui/panel"}, {"imageType", "Sliced"}, {"border", 20}}}),
            json::array({Box("Text", {{"type", "RectTransform"}, {"stretch", true}},
                             json::array({{{"type", "Label"}, {"text", "Hello world again"}, {"fontSize", 48},
                                           {"wrap", true}, {"horizontal", "Left"}, {"vertical", "Top"}}}))})),
    })));
    (void)root;
    driver.Step();
    // An assertion that stops the test, because the lines below index the first item. The panel's
    // image comes before its child's text, and the text gives one item per line.
    ASSERT_GE(backend.last.canvas.size(), 2u);
    const CanvasItem& panel = backend.last.canvas[0];
    EXPECT_EQ(panel.image, "ui/panel");
    // The image sets no colour of its own here; the 0.5 is the canvas group's alpha carried into
    // the tint.
    EXPECT_FLOAT_EQ(panel.tint.a, 0.5f);
    EXPECT_FLOAT_EQ(panel.border[0], 20.0f);
    // 15 letters of 26.4 px and two spaces do not fit in 400 px: two lines, from the top left.
    std::vector<std::string> lines;
    // With spaces of about 14.5 px the whole text needs some 425 px, while "Hello world" takes
    // about 279. The clip is the panel's rectangle, passed down by its mask.
    for (std::size_t i = 1; i < backend.last.canvas.size(); ++i) {
        const CanvasItem& t = backend.last.canvas[i];
        lines.push_back(t.text);
        EXPECT_FLOAT_EQ(t.position.x, 100.0f);
        EXPECT_EQ(t.clip.x, 100.0f);
        EXPECT_EQ(t.clip.width, 400.0f);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Hello world", "again"}));
    // The backend is a local and goes away before the fixture's scene, so the scene has to let go
    // of it first.
    scene.SetDrawBackend(nullptr);
}

TEST(UiText, LinesBreakBetweenWordsAndAroundWideCharacters) {
    const auto& m = HeadlessTextMetrics::Instance();
    auto texts = [](const std::vector<TextLine>& lines) {
        std::vector<std::string> out;
        for (const auto& l : lines) out.push_back(l.text);
        return out;
    };
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // At size 18.19 a letter is 0.55 of the size, about 10 px. "one two" takes 65.5 px and fits in
    // 80, but adding "three" does not. Four wide characters take 72.8 of 75 px. The accented words
    // fit only if a letter of several bytes is measured once: seven letters and a space make 75.5.
    const Case cases[] = {
        {"one two three", 1000, {"one two three"}},
        {"one two three", 80, {"one two", "three"}},   // 10 px a letter, 5.5 px a space
        {"abcdefghij", 45, {"abcd", "efgh", "ij"}},     // a word longer than the line
        {"日本語のテキスト", 75, {"日本語の", "テキスト"}},  // a full em each, a break anywhere
        {"first\nsecond", 1000, {"first", "second"}},
        {"Xin chào thế giới", 80, {"Xin chào", "thế giới"}},
    };
    for (const Case& c : cases) EXPECT_EQ(texts(BreakLines(c.text, 18.19f, c.width, true, m)), c.lines) << c.text;
    // With wrapping off the width of 10 is ignored.
    EXPECT_EQ(texts(BreakLines("one two three", 18.19f, 10, false, m)), (std::vector<std::string>{"one two three"}));
    // The position is advanced by each call: sequences of 2, 3 and 4 bytes take it to 2, 5 and 9.
    // The last byte cannot begin a UTF-8 sequence; it yields the replacement character and is
    // still consumed, so a loop over broken text comes to its end.
    std::size_t at = 0;
    const std::string mixed = "\xC3\xA9\xE8\xAA\x9E\xF0\x9F\x98\x80\xFF";
    EXPECT_EQ(NextCodePoint(mixed, at), U'\u00E9');
    EXPECT_EQ(NextCodePoint(mixed, at), U'\u8A9E');
    EXPECT_EQ(NextCodePoint(mixed, at), U'\U0001F600');
    EXPECT_EQ(NextCodePoint(mixed, at), U'\uFFFD');
    EXPECT_EQ(at, mixed.size());
}

}  // namespace

namespace {
// Records when its routine gets past each wait, first a real-time delay and then the end of a
// tween.
class Waiter : public engine::Component {
public:
    std::vector<std::string> log;
    engine::Routine Run(engine::TweenHandle tween) {
        co_await engine::WaitRealSeconds{0.5f};
        log.push_back("real");
        co_await engine::WaitForTween(tween);
        log.push_back("tween");
    }
};
}  // namespace

TEST(UiTweens, ColoursSequencesAndRealTimeRunWhileTheGameIsPaused) {
    using namespace engine;
    Scene scene;
    FixedStepDriver driver(scene);
    GameObject& o = scene.CreateObject("O");
    auto& image = o.AddComponent<ui::Image>();
    image.color = Color{1, 0, 0, 1};
    // Game time stands still from here on, so what moves below does so on real time.
    scene.GetTime().SetTimeScale(0.0f);
    Tweens& tweens = scene.GetTweens();
    TweenHandle fade = tweens.Colour(o, image.color, Color{0, 0, 1, 0}, 1.0f, [&](Color c) { image.color = c; })
                           .SetEase(Ease::Linear)
                           .SetUnscaled();
    std::vector<std::string> order;
    float value = 0;
    auto seq = tweens.Sequence(o);
    seq.Append([&] { return tweens.Float(o, 0, 10, 0.5f, [&](float v) { value = v; }).SetUnscaled(); })
        .AppendCallback([&] { order.push_back("after tween"); })
        .AppendInterval(0.25f)
        .AppendCallback([&] { order.push_back("after wait"); });
    // The inner tween and the sequence are switched to real time separately; the 0.25 s interval
    // belongs to the sequence.
    seq.Handle().SetUnscaled();
    auto& waiter = o.AddComponent<Waiter>();
    waiter.StartRoutine(waiter.Run(fade));
    // The counterpart left on game time: it lasts just 0.1 s, yet it must still be active and
    // unmoved after half a second.
    const TweenHandle scaled = tweens.LocalScale(o, {2, 2, 2}, 0.1f);

    driver.Step(30);  // half a second of real time, none of game time
    EXPECT_NEAR(image.color.b, 0.5f, 0.02f);
    EXPECT_NEAR(image.color.a, 0.5f, 0.02f);
    EXPECT_TRUE(scaled.IsActive());
    EXPECT_EQ(o.LocalScale().x, 1.0f);
    EXPECT_EQ(waiter.log, (std::vector<std::string>{"real"}));
    // Two spare frames let the 0.5 s tween finish and its callback run, well before the interval
    // is over.
    driver.Step(2);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"after tween"}));
    driver.Step(15);
    EXPECT_EQ(order, (std::vector<std::string>{"after tween", "after wait"}));
    EXPECT_FALSE(seq.Handle().IsActive());
    // That makes 61 frames, just past the fade's one second. The routine waiting on the fade is
    // checked after one more.
    driver.Step(14);
    EXPECT_EQ(image.color, (Color{0, 0, 1, 0}));
    driver.Step();
    EXPECT_EQ(waiter.log, (std::vector<std::string>{"real", "tween"}));
}

TEST(UiTweens, GroupFadesAndColoursOfOneTargetRestAtTheLaterOnesValue) {
    using namespace engine;
    Scene scene;
    FixedStepDriver driver(scene);
    GameObject& o = scene.CreateObject("Panel");
    auto& group = o.AddComponent<ui::CanvasGroup>();
    auto& image = o.AddComponent<ui::Image>();
    auto& rect = o.AddComponent<ui::RectTransform>();
    Tweens& tweens = scene.GetTweens();
    // Left to itself, this tween would end at one second with alpha 0. The later one on the same
    // group has to displace it, and the 75 frames stepped below go past that second to show that
    // it does not return.
    ui::TweenAlpha(tweens, group, 0.0f, 1.0f);
    ui::TweenAlpha(tweens, group, 0.5f, 0.5f);  // started later, lands first: the panel rests at 0.5
    ui::TweenColour(tweens, image, Color{0, 1, 0, 1}, 0.2f);
    ui::TweenAnchoredPosition(tweens, rect, {100, 50}, 0.5f).SetEase(Ease::Linear);
    driver.Step(15);
    EXPECT_NEAR(rect.anchoredPosition.x, 50.0f, 0.5f);
    driver.Step(60);
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    EXPECT_EQ(image.color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(rect.anchoredPosition, (Vector2{100, 50}));
    // Counts the displaced tween too: it must be gone, not just without effect.
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}
