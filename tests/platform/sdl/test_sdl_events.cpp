// SDL's events as the engine sees them: key mapping (A, S, D, W, then the
// arrows), key repeats, the pointer through the letterbox from mouse and
// touch, finger swipes on the world beside a button, and the application
// events as focus, pause and quit notifications.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/FrameDriver.h"
#include "platform/Input.h"
#include "platform/Template.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Swipe.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"
#include "platform/Scene.h"
#include "platform/sdl/Events.h"
#include "platform/sdl/Keys.h"
#include "platform/sdl/ScreenSpace.h"

using namespace engine;
using namespace engine::sdl;

namespace {

class Notes : public Component {
public:
    std::vector<std::string> seen;

protected:
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
};

SDL_Event Typed(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e = Typed(SDL_WINDOWEVENT);
    e.window.event = what;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e = Typed(type);
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e = Typed(type);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e = Typed(type);
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

struct Routed : testing::Test {
    Scene scene;
    Notes& notes = scene.CreateObject("Notes").AddComponent<Notes>();
    EventRouter router{scene};
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

}  // namespace

TEST(SdlKeys, ScancodesMapToTheKeysTheGameReads) {
    struct Case {
        const char* sdlName;
        Key key;
    };
    const Case cases[] = {
        {"A", Key::A},         {"S", Key::S},         {"D", Key::D},           {"W", Key::W},
        {"Left", Key::Left},   {"Down", Key::Down},   {"Right", Key::Right},   {"Up", Key::Up},
        {"Escape", Key::Escape}, {"AC Back", Key::Escape}, {"Space", Key::Space},
        {"Return", Key::Enter}, {"Keypad Enter", Key::Enter}, {"Backspace", Key::Backspace},
        {"F11", Key::F11},     {"Z", Key::Z},         {"R", Key::R},
        {"Q", Key::None},      {"Left Shift", Key::None}, {"no such key", Key::None},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyFromScancodeName(c.sdlName), c.key) << c.sdlName;
    EXPECT_EQ(KeyFromScancodeName(nullptr), Key::None);
}

TEST_F(Routed, KeysAndArrowsGiveDirectionsInTheGamesOrder) {
    // A, S, D, W first, then the arrows Left, Down, Right, Up: the same four directions.
    struct Case {
        std::vector<SDL_Scancode> pressed;  // in one frame
        Direction expected;
    };
    const Case cases[] = {
        {{SDL_SCANCODE_A}, Direction::Left},       {{SDL_SCANCODE_S}, Direction::Down},
        {{SDL_SCANCODE_D}, Direction::Right},      {{SDL_SCANCODE_W}, Direction::Up},
        {{SDL_SCANCODE_LEFT}, Direction::Left},    {{SDL_SCANCODE_DOWN}, Direction::Down},
        {{SDL_SCANCODE_RIGHT}, Direction::Right},  {{SDL_SCANCODE_UP}, Direction::Up},
        {{SDL_SCANCODE_UP, SDL_SCANCODE_D}, Direction::Right},      // a letter before any arrow
        {{SDL_SCANCODE_W, SDL_SCANCODE_A}, Direction::Left},        // A before W
        {{SDL_SCANCODE_UP, SDL_SCANCODE_LEFT}, Direction::Left},    // Left before Up
    };
    for (const Case& c : cases) {
        Input::Reset();
        for (SDL_Scancode code : c.pressed) router.Handle(KeyEvent(SDL_KEYDOWN, code));
        Input::BeginFrame();
        ASSERT_TRUE(Input::DirectionKeyDown().has_value()) << int(c.pressed.front());
        EXPECT_EQ(*Input::DirectionKeyDown(), c.expected) << int(c.pressed.front());
    }
}

TEST_F(Routed, AHeldKeyRepeatingIsNoNewKeyDownAndF11AsksForFullScreen) {
    router.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::D));
    router.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D, true));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::D));
    EXPECT_TRUE(Input::GetKey(Key::D));
    router.Handle(KeyEvent(SDL_KEYUP, SDL_SCANCODE_D));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(Key::D));

    EXPECT_FALSE(router.TakeFullscreenToggle());
    router.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11));
    router.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11, true));
    EXPECT_TRUE(router.TakeFullscreenToggle());
    EXPECT_FALSE(router.TakeFullscreenToggle());  // once per press
}

TEST_F(Routed, MouseAndTouchReachThePointerInLogicalPixels) {
    // A high-DPI window 500 x 480 units, 1000 x 960 pixels: 230-pixel bars left and right.
    router.SetGeometry({500, 480}, {1000, 960});
    router.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 250, 240));  // the window's centre
    router.Handle(MouseButton(SDL_MOUSEBUTTONUP, 115, 0));      // the canvas's top-left corner
    router.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));  // made from a touch: ignored
    Input::BeginFrame();
    const auto& events = Input::PointerEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    EXPECT_NEAR(events[0].position.x, 540, 1e-3);
    EXPECT_NEAR(events[0].position.y, 960, 1e-3);
    EXPECT_EQ(events[1].phase, PointerPhase::Up);
    EXPECT_NEAR(events[1].position.x, 0, 1e-3);
    EXPECT_NEAR(events[1].position.y, 0, 1e-3);

    // Touch positions are fractions of the window; only the first finger drives the pointer.
    router.Handle(Finger(SDL_FINGERDOWN, 7, 0.77f, 1.0f));  // bottom right of the canvas
    router.Handle(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f));   // a second finger
    router.Handle(Finger(SDL_FINGERMOTION, 8, 0.6f, 0.5f));
    router.Handle(Finger(SDL_FINGERUP, 8, 0.6f, 0.5f));
    router.Handle(Finger(SDL_FINGERUP, 7, 0.1f, 0.5f));     // in the left bar
    Input::BeginFrame();
    ASSERT_EQ(Input::PointerEvents().size(), 2u);
    EXPECT_NEAR(Input::PointerEvents()[0].position.x, 1080, 1e-2);
    EXPECT_NEAR(Input::PointerEvents()[0].position.y, 1920, 1e-2);
    EXPECT_LT(Input::PointerEvents()[1].position.x, 0);
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(Routed, ApplicationEventsBecomeOneNotificationPerChange) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<std::string> expected;
        bool quit;
    };
    const std::vector<Case> cases = {
        {"focus lost and gained",
         {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"blur", "focus"},
         false},
        {"minimise and restore",
         {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
          WindowEvent(SDL_WINDOWEVENT_RESTORED), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"blur", "pause", "resume", "focus"},
         false},
        {"a restore that was no minimise", {WindowEvent(SDL_WINDOWEVENT_RESTORED)}, {}, false},
        {"phone to the background and back",
         {Typed(SDL_APP_WILLENTERBACKGROUND), Typed(SDL_APP_DIDENTERBACKGROUND),
          Typed(SDL_APP_WILLENTERFOREGROUND), Typed(SDL_APP_DIDENTERFOREGROUND)},
         {"blur", "pause", "resume", "focus"},
         false},
        {"window closed", {WindowEvent(SDL_WINDOWEVENT_CLOSE)}, {}, true},
        {"quit", {Typed(SDL_QUIT)}, {}, true},
        {"phone terminating", {Typed(SDL_APP_TERMINATING)}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventRouter fresh(scene);
        std::vector<bool> held;
        fresh.onPause = [&](bool paused) { held.push_back(paused); };
        notes.seen.clear();
        for (const SDL_Event& e : c.events) fresh.Handle(e);
        EXPECT_EQ(notes.seen, c.expected);
        EXPECT_EQ(fresh.QuitRequested(), c.quit);
        EXPECT_TRUE(fresh.Focused());
        EXPECT_FALSE(fresh.Paused());
        const bool pauses = std::find(c.expected.begin(), c.expected.end(), "pause") != c.expected.end();
        const std::vector<bool> expectedHolds = pauses ? std::vector<bool>{true, false} : std::vector<bool>{};
        EXPECT_EQ(held, expectedHolds);
    }
}

// The canvas covers the whole window: on a tall phone the 9:16 area sits
// between bars above and below, on a 3:4 tablet between bars left and right,
// and a button anchored to a corner of the canvas sits in that corner of the
// window, over a bar. A mouse or a finger there presses it; one on the
// world's part goes to the world.
TEST(SdlEvents, APressOverTheBarsReachesTheButtonInTheWindowsCorner) {
    struct Case {
        const char* what;
        PixelSize window, pixels;
        float anchorX, anchorY;
        bool touch;
    };
    const Case cases[] = {
        {"a tall phone, a finger, the top left corner", {540, 1170}, {1080, 2340}, 0, 0, true},
        {"a tall phone, the mouse, the bottom right corner", {540, 1170}, {1080, 2340}, 1, 1, false},
        {"a 3:4 tablet, the mouse, the top right corner", {720, 960}, {720, 960}, 1, 0, false},
        {"a 3:4 tablet, a finger, the bottom left corner", {720, 960}, {720, 960}, 0, 1, true},
    };
    RegisterEngineComponents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input::Reset();
        Scene scene;
        scene.SetInputHook([] { Input::BeginFrame(); });
        auto tree = nlohmann::json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
          "children": [{"name": "Menu", "components": [
            {"type": "RectTransform", "size": [200, 120]}, {"type": "Image"}, {"type": "Button"}]}]})");
        auto& rect = tree["children"][0]["components"][0];
        rect["anchor"] = {c.anchorX, c.anchorY};
        rect["anchoredPosition"] = {c.anchorX > 0 ? -20 : 20, c.anchorY > 0 ? -20 : 20};
        GameObject* root = Templates::Instantiate(scene, tree, "canvas");
        ASSERT_NE(root, nullptr);
        int clicks = 0;
        GameObject* menu = root->FindChild("Menu");
        menu->GetComponent<ui::Button>()->AddListener([&] { ++clicks; });
        EventRouter router(scene);
        router.SetGeometry(c.window, c.pixels);  // as the window does: the canvas covers it
        FixedStepDriver driver(scene);
        driver.Step();

        // The button's centre, in the window's pixels: in a bar, near the window's corner.
        const ui::Rect r = menu->GetComponent<ui::RectTransform>()->WorldRect();
        const PixelRect box = Letterbox(c.pixels);
        const Vector2 at = LogicalToWindow({r.x + r.width / 2, r.y + r.height / 2}, box);
        const float cornerX = c.anchorX > 0 ? float(c.pixels.width) : 0.0f;
        const float cornerY = c.anchorY > 0 ? float(c.pixels.height) : 0.0f;
        const float k = float(box.width) / 1080.0f;
        EXPECT_NEAR(std::abs(at.x - cornerX), (20 + 100) * k, 1.0f);
        EXPECT_NEAR(std::abs(at.y - cornerY), (20 + 60) * k, 1.0f);
        EXPECT_FALSE(at.x >= float(box.x) && at.x < float(box.x + box.width) && at.y >= float(box.y) &&
                     at.y < float(box.y + box.height))
            << "the corner lies in a bar";

        const float sx = float(c.window.width) / float(c.pixels.width);
        const float sy = float(c.window.height) / float(c.pixels.height);
        if (c.touch) {
            const float fx = at.x / float(c.pixels.width), fy = at.y / float(c.pixels.height);
            router.Handle(Finger(SDL_FINGERDOWN, 1, fx, fy));
            router.Handle(Finger(SDL_FINGERUP, 1, fx, fy));
        } else {
            const int x = int(at.x * sx), y = int(at.y * sy);
            router.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, x, y));
            router.Handle(MouseButton(SDL_MOUSEBUTTONUP, x, y));
        }
        driver.Step();
        ASSERT_EQ(Input::PointerEvents().size(), 2u);
        EXPECT_EQ(Input::PointerEvents()[0].touch, c.touch);
        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(scene.Ui().WorldPointerEvents().empty());
        router.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
        driver.Step();
        EXPECT_EQ(scene.Ui().WorldPointerEvents().size(), 1u);
        EXPECT_EQ(clicks, 1);
    }
    Input::Reset();
}

// A finger dragged across the window, as SDL tells it (a down, motions, an up,
// with the mouse events SDL makes of the touch beside them): on the world it
// is one swipe; begun on a button it is the button's press; begun on the
// world and lifted over the button it is still the world's, and no click.
TEST(SdlEvents, FingerSwipesReachTheWorldAndLeaveTheButtonsPressesToIt) {
    RegisterEngineComponents();
    Input::Reset();
    Scene scene;
    scene.SetInputHook([] { Input::BeginFrame(); });
    auto tree = nlohmann::json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
      "children": [{"name": "Pad", "components": [
        {"type": "RectTransform", "anchor": [0, 0], "anchoredPosition": [340, 1500], "size": [400, 300]},
        {"type": "Image"}, {"type": "Button"}]}]})");
    GameObject* root = Templates::Instantiate(scene, tree, "canvas");
    ASSERT_NE(root, nullptr);
    int clicks = 0;
    root->FindChild("Pad")->GetComponent<ui::Button>()->AddListener([&] { ++clicks; });
    std::vector<Direction> swipes;
    scene.CreateObject("Board").AddComponent<ui::WorldSwipes>().onSwipe = [&](Direction d) { swipes.push_back(d); };
    EventRouter router(scene);
    router.SetGeometry({540, 960}, {540, 960});
    FixedStepDriver driver(scene);
    driver.Step();
    // From (x0, y0) to (x1, y1), in fractions of the window, over 6 frames.
    auto drag = [&](float x0, float y0, float x1, float y1) {
        router.Handle(Finger(SDL_FINGERDOWN, 3, x0, y0));
        router.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, int(x0 * 540), int(y0 * 960), SDL_TOUCH_MOUSEID));
        driver.Step();
        for (int i = 1; i <= 6; ++i) {
            router.Handle(Finger(SDL_FINGERMOTION, 3, x0 + (x1 - x0) * float(i) / 6, y0 + (y1 - y0) * float(i) / 6));
            driver.Step();
        }
        router.Handle(Finger(SDL_FINGERUP, 3, x1, y1));
        router.Handle(MouseButton(SDL_MOUSEBUTTONUP, int(x1 * 540), int(y1 * 960), SDL_TOUCH_MOUSEID));
        driver.Step();
    };
    drag(0.2f, 0.4f, 0.7f, 0.42f);  // right, on the world
    drag(0.5f, 0.85f, 0.5f, 0.4f);  // up, begun on the pad: the pad's
    drag(0.5f, 0.4f, 0.5f, 0.85f);  // down, lifted over the pad: the world's
    drag(0.5f, 0.4f, 0.5f, 0.41f);  // a tap
    EXPECT_EQ(swipes, (std::vector<Direction>{Direction::Right, Direction::Down}));
    EXPECT_EQ(clicks, 0);
    Input::Reset();
}

// A browser tells of its page hidden and shown at once, beside SDL's queue:
// the same notifications as a phone's background, one per change.
TEST_F(Routed, APageHiddenAndShownIsTheBackgroundAndBack) {
    std::vector<bool> held;
    router.onPause = [&](bool paused) { held.push_back(paused); };
    router.SetHidden(true);
    router.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    router.SetHidden(true);
    EXPECT_TRUE(router.Paused());
    EXPECT_FALSE(router.Focused());
    router.SetHidden(false);
    router.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(notes.seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_EQ(held, (std::vector<bool>{true, false}));
    EXPECT_FALSE(router.Paused());
}
