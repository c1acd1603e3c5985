/*
 * Reads a script, builds the game with simulated ads, and plays the script's lines as input, ad
 * actions and checks. RunScript owns the objects and hands the work to Player::Play, a coroutine
 * that yields once for each frame it wants; a headless loop or the window's director resumes it,
 * and one frame runs per yield. The line handlers report through a string, where empty means
 * success, and the first non-empty one ends the run with status 1. ScreenAds and Input are reached
 * through static calls, so both are set up before the first resume, and the current ScreenAds is
 * cleared before the object behind it goes away.
 */
#include <chrono>
#include <coroutine>
#include <cstdio>
#include <exception>
#include <utility>

#include "app/play/AdServices.h"
#include "app/play/Options.h"
#include "app/play/Script.h"
#include "app/play/Session.h"
#include "framework/KESView.h"
#include "game/core/GameScene.h"
#include "game/core/TUVGameController.h"
#include "game/screens/ScreenAds.h"
#include "game/screens/ScreenScene.h"
#include "platform/FileRead.h"
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Window.h"
#include "platform/sim/SimAdNetwork.h"
#include "platform/sim/SimServices.h"
#include "platform/ui/Widgets.h"
#include "sdk/ads/AdsManager.h"

namespace wriggle_app {

namespace {

constexpr double kStep = engine::FixedStepDriver::DefaultStep;
// Turns script seconds into frames at the driver's own step, so waits and time limits count game
// time and come out the same headless or in a window.
int Frames(double seconds) { return engine::FixedStepDriver::FramesFor(seconds, kStep); }

// What the script's run asks of whoever drives its frames.
struct NextFrame {};

// The script as a coroutine: it runs between frames and suspends whenever it
// wants one frame of 1/60 s stepped, so the same run is driven headless (as
// fast as the machine goes) or by a window (paced to real time), frame for
// frame the same.
class ScriptTask {
public:
    // Both suspend points matter. Suspending at the start means no line runs until the first
    // Resume, and suspending at the end keeps the finished frame alive, so done() may still be
    // asked and the destructor has something to destroy. Without the final suspend the frame would
    // free itself and leave the handle dangling.
    struct promise_type {
        ScriptTask get_return_object() { return ScriptTask(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(NextFrame) noexcept { return {}; }
        void return_void() {}
        // An exception that escapes the script ends the process here; it does not travel out of
        // Resume to the loop that drives the frames.
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    explicit ScriptTask(Handle handle) : _handle(handle) {}
    // The source is left with an empty handle, so exactly one task destroys the coroutine frame.
    ScriptTask(ScriptTask&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    ScriptTask(const ScriptTask&) = delete;
    ScriptTask& operator=(const ScriptTask&) = delete;
    // Also frees a script that is still suspended halfway, as when the window is closed early; the
    // locals alive at that yield are destroyed with it.
    ~ScriptTask() {
        if (_handle) _handle.destroy();
    }

    // Runs the script on to its next frame: true when it wants that frame,
    // false once it has ended.
    bool Resume() {
        // Resuming a finished coroutine is undefined, so an ended or moved-from task answers
        // false, however often it is asked.
        if (!_handle || _handle.done()) return false;
        _handle.resume();
        return !_handle.done();
    }

private:
    Handle _handle;
};

// Plays the lines on the game. The ads are the game's own: the screens ask
// the ads manager, which shows the simulated network's test ads; "ad" lines
// press the test ad's close button or take the ads away.
class Player {
public:
    // Holds references to everything it is given, so the game, network, services, options and
    // lines must outlive the player. The coroutine made by Play in turn works through this object,
    // which must outlive the task.
    Player(HeadlessGame& game, engine::SimAdNetwork& network, engine::SimServices& services,
           const GameOptions& options, const std::vector<ScriptLine>& lines)
        : _game(game), _network(network), _services(services), _options(options), _lines(lines) {}

    ScriptTask Play();
    // 0 when every line passed, 1 when one failed (named on stderr).
    int Status() const { return _status; }
    // The line being played (0 before the first).
    int LineNumber() const { return _line; }

private:
    // Records the failure but does not stop the run; Play returns right after calling it.
    void Fail(const std::string& what) {
        std::fprintf(stderr, "wriggle: %s: line %d: %s\n", _options.script->string().c_str(), _line, what.c_str());
        _status = 1;
    }

    // The part before the first slash names the screen and the rest is looked up below it: "A/B/C"
    // searches screen "A" for "B/C", while plain "A" answers the screen's own object. Whenever the
    // result is null, `problem` says why, and callers pass that text on as their failure.
    engine::GameObject* Find(const std::string& path, std::string& problem) {
        const std::size_t slash = path.find('/');
        const std::string name = path.substr(0, slash);
        KESView* view = FindView(_game.Scene(), name);
        if (!view) {
            problem = "no screen \"" + name + "\" is shown";
            return nullptr;
        }
        if (slash == std::string::npos) return &view->Object();
        engine::GameObject* object = view->Object().FindChild(path.substr(slash + 1));
        if (!object) problem = "\"" + path + "\" names nothing";
        return object;
    }

    std::string AdInTheWay() const {
        return _services.AdOnScreen() ? "an ad is on screen; close it first (ad close, ad reward)" : "";
    }

    // Presses the button at `path` (when it can be pressed now).
    std::string Click(const std::string& path) {
        std::string problem;
        engine::GameObject* object = Find(path, problem);
        if (!object) return problem;
        auto* button = object->GetComponent<engine::ui::Button>();
        if (!button) return "\"" + path + "\" is not a button";
        // Checked after the path and the component, so a misspelt path is reported as such even
        // while an ad is up.
        if (std::string ad = AdInTheWay(); !ad.empty()) return ad;
        // A button that is not interactable is left alone and the line still passes, so a script
        // that depends on the press should check its effect on a later line.
        if (button->IsInteractable()) button->Invoke();
        return {};
    }

    // Compares the cells as text, in order: (2,3) and (2,4) become "2,3 2,4", so the same cells
    // listed the other way round do not match. The same two strings then serve for the message.
    std::string WormIs(const std::vector<std::pair<int, int>>& cells) const {
        std::string seen;
        for (const Coordinates& c : _game.WormCells())
            seen += (seen.empty() ? "" : " ") + std::to_string(c.x) + "," + std::to_string(c.y);
        std::string wanted;
        for (const auto& [x, y] : cells) wanted += (wanted.empty() ? "" : " ") + std::to_string(x) + "," + std::to_string(y);
        if (seen != wanted) return "the worm is at " + seen + ", not " + wanted;
        return {};
    }

    std::string ExpectView(const std::string& name) {
        bool several = false;
        KESView* shown = ShownView(_game.Scene(), &several);
        // Comes before the null and name checks, because with several screens shown a single
        // answer would mean little.
        if (several) return "several screens are shown at once";
        if (!shown) return "no screen is shown";
        if (shown->ClassName() != name) return std::string("the screen shown is ") + shown->ClassName() + ", not " + name;
        return {};
    }

    std::string ExpectText(const std::string& path, const std::string& text) {
        std::string problem;
        engine::GameObject* object = Find(path, problem);
        if (!object) return problem;
        auto* label = object->GetComponent<engine::ui::Label>();
        if (!label) return "\"" + path + "\" is not a label";
        if (label->text != text) return "\"" + path + "\" reads \"" + label->text + "\", not \"" + text + "\"";
        return {};
    }

    std::string ExpectShown(const std::string& path, bool shown) {
        std::string problem;
        engine::GameObject* object = Find(path, problem);
        if (!object) return problem;
        // An object expected to be hidden must still exist, since a path that names nothing has
        // already failed above. Past this line the state is the opposite of the one wanted, which
        // is why the message picks its word from `shown`.
        if (object->ActiveInHierarchy() == shown) return {};
        return "\"" + path + "\" is " + (shown ? "hidden" : "shown");
    }

    // The value "missing" is a reserved word that asks for the key to be absent. Anything else is
    // compared with the stored integer written as decimal text, so a stored 7 matches "7" but not
    // "07".
    static std::string ExpectSetting(const std::string& key, const std::string& value) {
        const engine::Settings& store = engine::Settings::Current();
        const bool has = store.HasKey(key);
        if (value == "missing") return has ? key + " is stored (" + std::to_string(store.GetInt(key)) + ")" : "";
        if (!has) return key + " is not stored";
        const std::string now = std::to_string(store.GetInt(key));
        return now == value ? "" : key + " is " + now + ", not " + value;
    }

    // Asks the ads manager and not the network, so it reflects what the screens would be told when
    // they request an ad.
    bool BothAdsReady() {
        auto& ads = TSDK::Ads::AdsManager::Instance(_game.Scene());
        return ads.IsInterstitialAdReady() && ads.IsRewardedAdReady();
    }

    HeadlessGame& _game;
    engine::SimAdNetwork& _network;
    engine::SimServices& _services;
    const GameOptions& _options;
    const std::vector<ScriptLine>& _lines;
    // Set to 1 by Fail or by a level that will not open, and not reset afterwards.
    int _status = 0;
    int _line = 0;
};

ScriptTask Player::Play() {
    co_yield NextFrame{};  // the title's first frame
    if (_options.levelGiven) {
        const int count = int(_game.Controller()->MapMatrixStoreSystem.MapMatrixInfoList.size());
        // The range test comes first, so a number past the end is not passed on: with 10 levels
        // stored, 10 is refused here and 9 goes through. No script line is being played yet, so
        // the message is printed directly and not through Fail.
        if (_options.level >= count || !OpenLevelFromTitle(_game.Scene(), _options.level)) {
            std::fprintf(stderr, "wriggle: level %d could not be opened\n", _options.level);
            _status = 1;
            co_return;
        }
        co_yield NextFrame{};
    }
    using C = ScriptLine::Command;
    for (const ScriptLine& line : _lines) {
        _line = line.number;
        // Each case leaves this empty on success; the test after the switch turns any text into
        // the failure of the current line.
        std::string failed;
        switch (line.command) {
            case C::Click:
                failed = Click(line.path);
                if (failed.empty()) co_yield NextFrame{};
                break;
            case C::Key:
                // Press and release are separated by a frame, so one frame runs with the key down
                // and the next with it up. Without the yield between them no frame would see the
                // key held.
                engine::Input::PressKey(line.key);
                co_yield NextFrame{};
                engine::Input::ReleaseKey(line.key);
                co_yield NextFrame{};
                break;
            case C::Wait:
                for (int i = Frames(line.seconds); i > 0; --i) co_yield NextFrame{};
                break;
            case C::Swipe: {
                // Tested before the pointer goes down, so a refused swipe leaves no press behind.
                failed = AdInTheWay();
                if (!failed.empty()) break;
                const engine::Vector2 from{line.swipe[0], line.swipe[1]}, to{line.swipe[2], line.swipe[3]};
                engine::Input::PointerDown(from);
                co_yield NextFrame{};
                constexpr int kFrames = 12;  // 0.2 s
                for (int i = 1; i <= kFrames; ++i) {
                    // Moves in equal parts and ends on the target itself: from x = 100 to x = 340
                    // the pointer goes to 120, 140 and so on, reaching 340 at i = 12. With the
                    // frames after the press and the release, a swipe takes 14 frames.
                    engine::Input::PointerMove(engine::Vector2::Lerp(from, to, float(i) / float(kFrames)));
                    co_yield NextFrame{};
                }
                engine::Input::PointerUp(to);
                co_yield NextFrame{};
                break;
            }
            case C::ExpectWorm: {
                // As HeadlessGame::WaitForRest: at most 30 s for the board to come to rest.
                bool rested = false;
                for (int i = 0, limit = Frames(30.0);; ++i) {
                    // Rest is tested before the limit and before the yield, so a board already at
                    // rest costs no frame, and one that settles on the last allowed frame still
                    // counts.
                    if ((rested = _game.AtRest())) break;
                    if (i >= limit) break;
                    co_yield NextFrame{};
                }
                failed = rested ? WormIs(line.worm) : "the board did not come to rest";
                break;
            }
            case C::ExpectView: failed = ExpectView(line.path); break;
            case C::ExpectText: failed = ExpectText(line.path, line.text); break;
            case C::ExpectSetting: failed = ExpectSetting(line.path, line.text); break;
            case C::ExpectShown:
            case C::ExpectHidden: failed = ExpectShown(line.path, line.command == C::ExpectShown); break;
            case C::AdClose:
            case C::AdReward: {
                const bool reward = line.command == C::AdReward;
                if (!_network.Showing()) {
                    failed = "no ad is on screen";
                    break;
                }
                // Refused at once, because the wait below would otherwise run its full length for
                // a reward that cannot come.
                if (reward && _network.Showing()->kind != engine::SimAdKind::Rewarded) {
                    failed = "the ad on screen is an interstitial, which has no reward";
                    break;
                }
                // The close button is pressed as soon as it works (an interstitial's
                // after its countdown), or, for "reward", once the reward is granted.
                for (int i = Frames(_network.Showing()->length + 1.0); i > 0; --i) {
                    // Read afresh on every pass, since the ad may change or go away during the
                    // frame just yielded.
                    const auto& ad = _network.Showing();
                    if (!ad || (reward ? ad->rewardGranted : ad->Closable())) break;
                    co_yield NextFrame{};
                }
                if (!_services.CloseAd()) {
                    failed = "the ad on screen could not be closed";
                    break;
                }
                // The ads manager decides one main-loop pass after the close.
                co_yield NextFrame{};
                co_yield NextFrame{};
                break;
            }
            // Yields no frame, so the next line acts in the same gap between frames.
            case C::AdUnavailable: _network.SetNoFill(true); break;
            case C::AdAvailable: {
                _network.SetNoFill(false);
                constexpr double kLongest = 120.0;
                // Lifting the no-fill does not make ads ready by itself, so frames are run until
                // both kinds are. The test comes before the yield, and ads that are ready already
                // let the script go straight on.
                for (int i = 0, limit = Frames(kLongest); !BothAdsReady(); ++i) {
                    if (i >= limit) {
                        failed = "an interstitial and a rewarded ad were not both ready within 120 s (fill rate " +
                                 std::to_string(_network.Settings().fillRate) + ")";
                        break;
                    }
                    co_yield NextFrame{};
                }
                break;
            }
            case C::Screenshot:
                // Renders the scene as it stands without stepping a frame, so taking a picture
                // does not shift the timing of later lines. The size is fixed and does not follow
                // the window's.
                if (!engine::sdl::RenderSceneToPng(_game.Scene(), line.path, 1080, 1920))
                    failed = "no picture could be written to " + line.path;
                break;
        }
        // The first failure ends the script, and later lines are not played, as they would start
        // from a state the script did not expect.
        if (!failed.empty()) {
            Fail(failed);
            co_return;
        }
    }
}

// How long a window keeps the last frame on screen once the script has ended.
constexpr double kHoldSeconds = 2.0;

// Plays the script in a window, one frame of the script for each frame paced
// to real time, then holds its last frame. Answers the window's status (the
// script's is the player's).
int PlayInAWindow(HeadlessGame& game, ScriptTask& task, const Player& player, const GameOptions& options) {
    std::string problem;
    if (!engine::sdl::HasDisplay(&problem)) {
        std::fprintf(stderr, "wriggle: no display to open a window on (%s)\n", problem.c_str());
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    using Directed = engine::sdl::WindowOptions::Directed;
    // The director captures these by reference, and they stay alive until RunWindow returns.
    // `endedAt` has a meaning only once `ended` is true.
    bool ended = false;
    Clock::time_point endedAt;
    engine::sdl::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.mute = options.mute;
    // A choice that does not parse leaves the window's default renderer in place.
    if (auto choice = engine::sdl::ParseRendererChoice(options.renderer)) window.renderer = *choice;
    window.title = "Wriggle: " + options.script->filename().string();
    // Resumes the script before each frame, in the same order as the headless loop. Once the
    // script has ended, the answer depends on the real time passed since: Hold at 1.9 s, Close
    // from 2.0 s on.
    window.director = [&] {
        if (!ended) {
            if (task.Resume()) return Directed::Frame;
            ended = true;
            endedAt = Clock::now();
        }
        return std::chrono::duration<double>(Clock::now() - endedAt).count() < kHoldSeconds ? Directed::Hold
                                                                                           : Directed::Close;
    };
    const int status = engine::sdl::RunWindow(game.Scene(), window);
    // A window that closed normally with lines still unplayed must not count as a pass. A script
    // that failed has ended too, so it skips this branch and its status comes from the player.
    if (status == 0 && !ended) {
        std::fprintf(stderr, "wriggle: %s: the window was closed at line %d, before the script ended\n",
                     options.script->string().c_str(), player.LineNumber());
        return 1;
    }
    return status;
}

}  // namespace

// Answers 2 when the script cannot be read or parsed, and 1 when the game, the window or a script
// line fails. `options.script` must hold a path.
int RunScript(const GameOptions& options) {
    // Reads under a limit of 1 << 20 = 1048576 bytes.
    const engine::FileRead read = engine::ReadFileLimited(*options.script, 1 << 20);
    if (!read.Ok()) {
        std::fprintf(stderr, "wriggle: the script %s %s\n", options.script->string().c_str(), read.error.c_str());
        return 2;
    }
    std::string problem;
    std::vector<ScriptLine> lines;
    // The whole script is parsed before the game is built, so a mistake on the last line shows up
    // before the first one is played.
    if (!ParseScript(read.text, lines, problem)) {
        std::fprintf(stderr, "wriggle: %s: %s\n", options.script->string().c_str(), problem.c_str());
        return 2;
    }
    DesktopAdServices ads(options.ads, DesktopAdServices::For::Script);  // outlives the scene
    engine::SimServices* services = nullptr;
    // The callback hands the services out through `services`; the null test below covers the case
    // where it was not called.
    HeadlessGame game(kGameSceneResource, [&](engine::Scene& scene) { services = &ads.Attach(scene); });
    if (!game.Ok() || !services || !AttachScreens(game.Scene())) {
        engine::Log::PrintKept();
        std::fprintf(stderr, "wriggle: the game could not be built\n");
        return 1;
    }
    // Clears input before the first frame, so the script does not start on keys or a pointer left
    // from earlier.
    engine::Input::Reset();
    ScreenAds requests = ScreenAdsThroughAdsManager(game.Scene());
    ScreenAds::SetCurrent(&requests);
    Player player(game, ads.network, *services, options, lines);
    // Declared after the player, so the task is destroyed first and the coroutine does not outlive
    // the object it uses.
    ScriptTask task = player.Play();
    int status = 0;
    if (options.show) {
        status = PlayInAWindow(game, task, player, options);
    } else {
        // Starts a new input frame within each step, so presses queued between steps are handled
        // frame by frame.
        game.Scene().SetInputHook([] { engine::Input::BeginFrame(); });
        while (task.Resume()) game.Step();
        game.Scene().SetInputHook(nullptr);
    }
    // `requests` is a local, so the current pointer must be dropped before this function returns.
    ScreenAds::SetCurrent(nullptr);
    engine::Log::PrintKept();
    // A window failure takes precedence; the script's own result counts when the window ended with
    // 0 or there was none.
    return status != 0 ? status : player.Status();
}

}  // namespace wriggle_app
