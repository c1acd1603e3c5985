// The window runner on SDL's offscreen video driver: events pumped into the
// engine each frame, the logical screen, a clean quit; and the one-line
// answer when there is no display.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/DrawList.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/sdl/Window.h"

using namespace engine;
using namespace engine::sdl;

namespace {

// Sets an environment variable for the length of a test.
struct Setting {
    std::string name, before;
    bool had = false;
    Setting(const char* key, const char* value) : name(key) {
        if (const char* v = std::getenv(key)) before = v, had = true;
        setenv(key, value, 1);
    }
    ~Setting() {
        if (had)
            setenv(name.c_str(), before.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

// Presses D in its third frame, closes the window in its sixth, and notes
// what it sees.
class Player : public Component {
public:
    int frames = 0;
    int sawD = -1;
    std::vector<std::string> notes;

protected:
    void Update() override {
        ++frames;
        if (Input::GetKeyDown(Key::D)) sawD = frames;
        SDL_Event e{};
        if (frames == 3) {
            e.type = SDL_KEYDOWN;
            e.key.keysym.scancode = SDL_SCANCODE_D;
            SDL_PushEvent(&e);
        } else if (frames == 6) {
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        }
    }
    void OnApplicationQuit() override { notes.push_back("quit"); }
};

}  // namespace

TEST(SdlWindow, RunsTheSceneUntilTheWindowClosesAndQuitsOnce) {
    Setting offscreen("SDL_VIDEODRIVER", "offscreen");
    // The software renderer on a plain framebuffer: GL works on the offscreen
    // driver too, but the system's GL libraries leave allocations behind that
    // the leak checker reports.
    Setting software("SDL_RENDER_DRIVER", "software");
    Setting plain("SDL_FRAMEBUFFER_ACCELERATION", "0");
    Scene scene;
    GameObject& eye = scene.CreateObject("Camera");
    eye.AddComponent<Camera>();
    scene.CreateObject("Tile").AddComponent<SpriteRenderer>().image = "art/earth_01";
    Player& player = scene.CreateObject("Player").AddComponent<Player>();

    WindowOptions options;
    options.mute = true;
    options.closeAfterSeconds = 30;  // a safety net only; the player closes it
    EXPECT_EQ(RunWindow(scene, options), 0);
    EXPECT_EQ(player.frames, 6);
    EXPECT_EQ(player.sawD, 4) << "a key pressed in one frame is down in the next";
    EXPECT_EQ(player.notes, std::vector<std::string>{"quit"});
    EXPECT_EQ(Application::ScreenWidth(), 1080);
    EXPECT_EQ(Application::ScreenHeight(), 1920);
}

// Counts frames and the game time they end at.
class Clock : public Component {
public:
    int frames = 0;
    double last = -1.0;

protected:
    void Update() override {
        ++frames;
        last = GetTime().Now();
    }
};

// Held at a game time (to compare the window with a screenshot): fixed 1/60 s
// frames up to it, whatever the real time, and then no frame at all.
TEST(SdlWindow, AHeldWindowStepsFixedFramesToItsTimeAndStopsThere) {
    Setting offscreen("SDL_VIDEODRIVER", "offscreen");
    Setting software("SDL_RENDER_DRIVER", "software");
    Setting plain("SDL_FRAMEBUFFER_ACCELERATION", "0");
    Scene scene;
    scene.CreateObject("Camera").AddComponent<Camera>();
    Clock& clock = scene.CreateObject("Clock").AddComponent<Clock>();
    WindowOptions options;
    options.mute = true;
    options.holdAt = 0.25;
    options.closeAfterSeconds = 1.0;  // four times the held time in frames at 60 a second
    EXPECT_EQ(RunWindow(scene, options), 0);
    EXPECT_EQ(clock.frames, 15);
    EXPECT_NEAR(clock.last, 0.25, 1e-9);
}

TEST(SdlWindow, NoDisplayIsSaidInOneLine) {
    Setting none("SDL_VIDEODRIVER", "no_such_video_driver");
    std::string problem;
    EXPECT_FALSE(HasDisplay(&problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_EQ(problem.find('\n'), std::string::npos);

    Log::Clear();
    Scene scene;
    EXPECT_EQ(RunWindow(scene), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
}
