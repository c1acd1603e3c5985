/*
 * Builds the game scene and runs it in a window, or without one to write a picture. RunGame
 * attaches ads, the ads manager and the screens, checks the level and the display, then gives the
 * scene to the window loop. TakeScreenshot and SaveNextFrame step a HeadlessGame and catch its
 * drawing through a temporary draw backend. Objects installed by pointer, such as the current
 * ScreenAds and the draw backend, are locals here, so each is taken out again before its function
 * returns.
 */
#include "app/play/Session.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/play/AdServices.h"
#include "app/play/SdkServices.h"
#include "game/core/GameScene.h"
#include "game/core/TUVGameController.h"
#include "game/screens/ScreenAds.h"
#include "game/screens/ScreenScene.h"
#include "platform/Application.h"
#include "platform/DrawList.h"
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Window.h"
#include "platform/ui/UiSystem.h"
#include "sdk/ads/AdTestingView.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/ads/Runner.h"

namespace wriggle_app {

// The callbacks keep a reference to the scene, so the result must not be used after the scene is
// gone. The manager is looked up at each request and not when the callbacks are made.
ScreenAds ScreenAdsThroughAdsManager(engine::Scene& scene) {
    ScreenAds ads;
    // The screens always ask with the "Hard" difficulty.
    ads.ShowInterstitialAd = [&scene](ScreenAds::Callback ok, ScreenAds::Callback fail, int level, const std::string& where) {
        TSDK::Ads::AdsManager::Instance(scene).ShowInterstitialAd(std::move(ok), std::move(fail), level,
                                                                  TSDK::LevelDifficulty::Hard, where);
    };
    ads.ShowRewardedAd = [&scene](ScreenAds::Callback ok, ScreenAds::Callback fail, int level, const std::string& where) {
        TSDK::Ads::AdsManager::Instance(scene).ShowRewardedAd(std::move(ok), std::move(fail), level,
                                                              TSDK::LevelDifficulty::Hard, where);
    };
    return ads;
}

bool AttachScreensTo(engine::Scene& scene) {
    if (AttachScreens(scene)) return true;
    engine::Log::Error("wriggle: the screens could not be added to the game scene");
    return false;
}

namespace {

// Rasters of the art, kept between runs in the data folder.
std::filesystem::path RasterCacheFolder() {
    const std::filesystem::path data = engine::Application::DataFolder();
    // An empty data folder gives an empty path; joining onto it would give the relative
    // "cache/rasters" under the working directory.
    return data.empty() ? std::filesystem::path{} : data / "cache" / "rasters";
}

int LevelCount(const TUVGameController& controller) {
    return int(controller.MapMatrixStoreSystem.MapMatrixInfoList.size());
}

// One line for a level number the store does not hold; empty when it does.
std::string LevelProblem(const TUVGameController& controller, int level) {
    const int count = LevelCount(controller);
    if (level < count) return {};
    return "--level " + std::to_string(level) + " is not in the level store, which holds " + std::to_string(count) +
           " level(s) (0 to " + std::to_string(count - 1) + ")";
}

int BadArgument(const std::string& message) {
    std::fprintf(stderr, "wriggle: %s\n%s", message.c_str(), GameUsage());
    return 2;
}

// Draws nothing until the scene's game time reaches `at`, then draws that one
// frame into the offscreen surface.
class CaptureAt : public engine::DrawBackend {
public:
    CaptureAt(const engine::Scene& scene, double at, engine::sdl::OffscreenRenderer& out)
        : _scene(scene), _at(at), _out(out) {}
    void Draw(const engine::DrawList& list) override {
        // Game time is a sum of steps and can land a hair below the wanted moment; the 1e-9 keeps
        // rounding from pushing the capture one frame later. Once a frame is taken, later ones are
        // ignored.
        if (_taken || _scene.GetTime().Now() + 1e-9 < _at) return;
        _out.Draw(list);
        _taken = true;
    }
    bool Taken() const { return _taken; }

private:
    const engine::Scene& _scene;
    double _at;
    engine::sdl::OffscreenRenderer& _out;
    bool _taken = false;
};

}  // namespace

int RunGame(const GameOptions& options, std::optional<int> level) {
    DesktopAdServices ads(options.ads);  // outlives the scene
    engine::Scene scene;
    ads.Attach(scene);
    TSDK::Runner::Run(scene);  // the application's start-up hook: the ads manager
    if (!InstantiateGameScene(scene) || !AttachScreensTo(scene)) {
        std::fprintf(stderr, "wriggle: the game scene could not be built\n");
        return 1;
    }
    TUVGameController& controller = *scene.FindComponent<TUVGameController>();
    if (LevelCount(controller) == 0) {  // the reason is already on the console
        std::fprintf(stderr, "wriggle: the level store holds no level\n");
        return 1;
    }
    // Checked before the display, so a bad level number is answered with 2 even where no window
    // could open.
    if (level)
        if (std::string p = LevelProblem(controller, *level); !p.empty()) return BadArgument(p);
    std::string problem;
    if (!engine::sdl::HasDisplay(&problem)) {
        std::fprintf(stderr, "wriggle: no display to open a window on (%s)\n", problem.c_str());
        return 1;
    }
    if (level) {
        // The title shows in the scene's first frame; the level opens from it.
        scene.Frame(0.0);
        if (!OpenLevelFromTitle(scene, *level)) return 1;
    }
    if (options.adTesting && !TSDK::ShowAdTestingView(scene)) return 1;

    engine::sdl::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.mute = options.mute;
    if (auto choice = engine::sdl::ParseRendererChoice(options.renderer)) window.renderer = *choice;
    window.rasterCache = RasterCacheFolder();
    // Start-up timing (bench/): close once the first frame is on screen.
    window.closeAfterFirstFrame = std::getenv("WRIGGLE_CLOSE_AFTER_FIRST_FRAME") != nullptr;
    // Declared after the scene, so it is destroyed before it. Starting it this late means the
    // failed checks above return without installing a remote config.
    SdkServices sdk(scene);
    ScreenAds screenAds = ScreenAdsThroughAdsManager(scene);
    ScreenAds::SetCurrent(&screenAds);
    window.holdAt = options.holdAt;
    const int status = engine::sdl::RunWindow(scene, window);
    ScreenAds::SetCurrent(nullptr);
    return status;
}

int TakeScreenshot(const GameOptions& options) {
    // Each side falls back on its own: a width of 720 with no height gives 720 x 1920.
    const int width = options.width > 0 ? options.width : 1080;
    const int height = options.height > 0 ? options.height : 1920;
    HeadlessGame game;
    if (!game.Ok()) {
        engine::Log::PrintKept();
        std::fprintf(stderr, "wriggle: the game scene could not be built\n");
        return 1;
    }
    if (LevelCount(*game.Controller()) == 0) {
        engine::Log::PrintKept();  // why: the store is missing or could not be read
        std::fprintf(stderr, "wriggle: the level store holds no level\n");
        return 1;
    }
    if (std::string p = LevelProblem(*game.Controller(), options.level); !p.empty()) return BadArgument(p);

    engine::sdl::OffscreenRenderer out(width, height, RasterCacheFolder());
    if (!out.Ok()) {
        engine::Log::PrintKept();
        return 1;
    }
    game.Scene().Ui().SetScreenPixels(width, height);  // the canvas covers the whole picture
    CaptureAt capture(game.Scene(), options.after, out);
    // Installed before the level is loaded, because frames may already run during loading and an
    // early capture time can fall among them.
    game.Scene().SetDrawBackend(&capture);
    bool started = game.LoadLevel(options.level);
    // The moves are skipped once the frame is taken, since they could not change the picture any
    // more.
    if (started && !capture.Taken()) game.Replay(options.moves);
    // Covers a capture time later than the last move. The limit, one second beyond that time,
    // stops the wait if no frame is caught.
    if (started && !capture.Taken())
        game.Driver().StepUntil([&] { return capture.Taken(); }, options.after + 1.0);
    // Removed ahead of the error returns below, so no path leaves the scene pointing at the local
    // `capture`.
    game.Scene().SetDrawBackend(nullptr);
    if (!started) {
        engine::Log::PrintKept();
        std::fprintf(stderr, "wriggle: level %d could not be started\n", options.level);
        return 1;
    }
    // A capture that was missed and a file that could not be written end the same way, with status
    // 1.
    if (!capture.Taken() || !out.SavePng(*options.screenshot)) {
        engine::Log::PrintKept();
        std::fprintf(stderr, "wriggle: no picture was written to %s\n", options.screenshot->string().c_str());
        return 1;
    }
    engine::Log::PrintKept();
    return 0;
}

bool SaveNextFrame(HeadlessGame& game, const std::filesystem::path& file, int width, int height) {
    engine::sdl::OffscreenRenderer out(width, height);
    if (!out.Ok()) return false;
    game.Scene().Ui().SetScreenPixels(width, height);
    // The renderer is the backend itself, with no capture time in between, so the single step
    // below draws straight into it. It is removed again before `out` goes out of scope.
    game.Scene().SetDrawBackend(&out);
    game.Step();
    game.Scene().SetDrawBackend(nullptr);
    return out.SavePng(file);
}

}  // namespace wriggle_app
