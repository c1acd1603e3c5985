#pragma once
// The game's session: the game scene with its screens, and the three ways to
// run it: a window (the title first, or with --level that level's gameplay
// screen), a screenshot of a level, and a level's picture.
#include <filesystem>
#include <optional>
#include <string>

#include "app/play/Options.h"

namespace engine {
class Scene;
}
class HeadlessGame;
struct ScreenAds;

namespace wriggle_app {

// The screens' ad requests, made through the scene's ads manager.
ScreenAds ScreenAdsThroughAdsManager(engine::Scene& scene);

// Adds the screens to a game scene made from the scene template (the title
// first). False, with an error logged, when they could not be added.
bool AttachScreensTo(engine::Scene& scene);

// Opens the window on the title screen (or, when `level` is set, on that
// level's gameplay screen) and plays until it closes. Answers the exit status.
int RunGame(const GameOptions& options, std::optional<int> level);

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
