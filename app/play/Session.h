#pragma once
// The game's own session around the game scene: what the gameplay screen will
// do once it exists (a win opens the next level, a loss the same one again),
// the arrow keys, the background that fills the camera's view, and the three
// ways to run it: a window, a screenshot, and a level's picture.
#include <filesystem>
#include <string>

#include "app/play/Options.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Routine.h"

namespace engine {
class Scene;
}
class TUVGameController;
class TUVWorm;
class HeadlessGame;

namespace wriggle_app {

// After a win: waits until the gate has taken the whole worm in (at most
// GateWaitLimit seconds), then WinPause more, then opens the next level (the
// last level's win opens level 0 again). After a loss: waits LosePause, then
// opens the same level again. One win or loss per level counts; the signals
// that follow it are ignored.
class LevelFlow : public engine::Component {
public:
    engine::Handle<TUVGameController> Controller;
    engine::Handle<TUVWorm> Worm;
    float GateWaitLimit = 6.0f;
    float WinPause = 0.4f;
    float LosePause = 1.0f;

    // Chains onto the controller's OnWinGame and OnLoseGame (whatever was set
    // there still runs first).
    void Listen();
    // Levels opened by a win or a loss so far.
    int LevelsOpened() const { return _opened; }

private:
    bool GateDone() const;
    engine::Routine AfterWin();
    engine::Routine AfterLoss();
    bool _pending = false;
    int _opened = 0;
};

// The arrow keys, after the worm's own A, S, D, W and in the same order
// (left, down, right, up): each that went down in this frame moves the worm,
// as those keys do.
class ArrowKeys : public engine::Component {
public:
    engine::Handle<TUVWorm> Worm;

protected:
    void Update() override;
};

// Keeps its object centred on the main camera and scaled so that a picture
// HeightAtScaleOne world units high at scale 1 fills the view's height (the
// view is always 9:16, as the background is).
class FitToCamera : public engine::Component {
public:
    float HeightAtScaleOne = 15.0f;  // a 1080 x 1920 picture at 128 pixels a unit

protected:
    void Start() override { LateUpdate(); }
    void LateUpdate() override;
};

// Adds the session's parts to a game scene made from the scene template: an
// "App" object with LevelFlow and ArrowKeys, and FitToCamera on the scene's
// "Background" object. False when the scene lacks the controller or the worm.
bool AttachAppParts(engine::Scene& scene);

// The name of the scene object the background picture sits on.
inline constexpr const char* kBackgroundObject = "Background";

// Opens the window on the level and plays until it closes. Answers the exit status.
int RunGame(const GameOptions& options);

// Plays the moves on the level without a window, as the level tool's replay
// does, and writes the frame drawn at `options.after` seconds of game time.
// Answers the exit status.
int TakeScreenshot(const GameOptions& options);

// Draws the frame the scene shows when its next frame runs (one frame is
// stepped) into a PNG of width x height pixels. False, with an error logged,
// when it could not be drawn or written.
bool SaveNextFrame(HeadlessGame& game, const std::filesystem::path& file, int width, int height);

// Seconds the camera takes to fit a freshly loaded level.
inline constexpr double kCameraFitSeconds = 1.0;

}  // namespace wriggle_app
