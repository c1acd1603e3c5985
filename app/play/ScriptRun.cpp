#include <cstdio>
#include <optional>

#include "app/play/Options.h"
#include "app/play/Script.h"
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
#include "platform/ui/Widgets.h"

namespace wriggle_app {

namespace {

// The script's ad network: ads are ready unless the script says otherwise; a
// shown ad stays on screen until the script closes it.
class ScriptAds {
public:
    struct OnScreen {
        bool rewarded = false;
        ScreenAds::Callback onReward, onFail;
    };
    bool available = true;
    std::optional<OnScreen> shown;

    ScreenAds Requests() {
        ScreenAds ads;
        ads.ShowInterstitialAd = [this](ScreenAds::Callback ok, ScreenAds::Callback fail, int, const std::string&) {
            Show(false, std::move(ok), std::move(fail));
        };
        ads.ShowRewardedAd = [this](ScreenAds::Callback ok, ScreenAds::Callback fail, int, const std::string&) {
            Show(true, std::move(ok), std::move(fail));
        };
        return ads;
    }

private:
    void Show(bool rewarded, ScreenAds::Callback ok, ScreenAds::Callback fail) {
        if (!available) {
            if (fail) fail();
            return;
        }
        shown = OnScreen{rewarded, std::move(ok), std::move(fail)};
    }
};

class Runner {
public:
    Runner(HeadlessGame& game, ScriptAds& ads) : _game(game), _ads(ads) {}

    // Empty when the line passed; else what failed.
    std::string Run(const ScriptLine& line) {
        using C = ScriptLine::Command;
        switch (line.command) {
            case C::Click: return Click(line.path);
            case C::Key:
                engine::Input::PressKey(line.key);
                _game.Step();
                engine::Input::ReleaseKey(line.key);
                _game.Step();
                return {};
            case C::Wait: _game.Driver().StepSeconds(line.seconds); return {};
            case C::Swipe: return Swipe(line.swipe);
            case C::ExpectWorm: return ExpectWorm(line.worm);
            case C::ExpectView: return ExpectView(line.path);
            case C::ExpectText: return ExpectText(line.path, line.text);
            case C::ExpectSetting: return ExpectSetting(line.path, line.text);
            case C::ExpectShown:
            case C::ExpectHidden: return ExpectShown(line.path, line.command == C::ExpectShown);
            case C::AdClose:
            case C::AdReward: return CloseAd(line.command == C::AdReward);
            case C::AdUnavailable: _ads.available = false; return {};
            case C::AdAvailable: _ads.available = true; return {};
            case C::Screenshot:
                if (!engine::sdl::RenderSceneToPng(_game.Scene(), line.path, 1080, 1920))
                    return "no picture could be written to " + line.path;
                return {};
        }
        return "unknown command";
    }

private:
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

    std::string Click(const std::string& path) {
        std::string problem;
        engine::GameObject* object = Find(path, problem);
        if (!object) return problem;
        auto* button = object->GetComponent<engine::ui::Button>();
        if (!button) return "\"" + path + "\" is not a button";
        if (_ads.shown) return "an ad is on screen; close it first (ad close, ad reward)";
        if (button->IsInteractable()) button->Invoke();
        _game.Step();
        return {};
    }

    std::string Swipe(const float (&at)[4]) {
        if (_ads.shown) return "an ad is on screen; close it first (ad close, ad reward)";
        const engine::Vector2 from{at[0], at[1]}, to{at[2], at[3]};
        engine::Input::PointerDown(from);
        _game.Step();
        constexpr int kFrames = 12;  // 0.2 s
        for (int i = 1; i <= kFrames; ++i) {
            engine::Input::PointerMove(engine::Vector2::Lerp(from, to, float(i) / float(kFrames)));
            _game.Step();
        }
        engine::Input::PointerUp(to);
        _game.Step();
        return {};
    }

    std::string ExpectWorm(const std::vector<std::pair<int, int>>& cells) {
        if (!_game.WaitForRest()) return "the board did not come to rest";
        std::string seen;
        for (const Coordinates& c : _game.WormCells()) seen += (seen.empty() ? "" : " ") + std::to_string(c.x) + "," + std::to_string(c.y);
        std::string wanted;
        for (const auto& [x, y] : cells) wanted += (wanted.empty() ? "" : " ") + std::to_string(x) + "," + std::to_string(y);
        if (seen != wanted) return "the worm is at " + seen + ", not " + wanted;
        return {};
    }

    std::string ExpectView(const std::string& name) {
        bool several = false;
        KESView* shown = ShownView(_game.Scene(), &several);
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
        if (object->ActiveInHierarchy() == shown) return {};
        return "\"" + path + "\" is " + (shown ? "hidden" : "shown");
    }

    std::string ExpectSetting(const std::string& key, const std::string& value) {
        const engine::Settings& store = engine::Settings::Current();
        const bool has = store.HasKey(key);
        if (value == "missing") return has ? key + " is stored (" + std::to_string(store.GetInt(key)) + ")" : "";
        if (!has) return key + " is not stored";
        const std::string now = std::to_string(store.GetInt(key));
        return now == value ? "" : key + " is " + now + ", not " + value;
    }

    std::string CloseAd(bool watched) {
        if (!_ads.shown) return "no ad is on screen";
        ScriptAds::OnScreen ad = std::move(*_ads.shown);
        _ads.shown.reset();
        if (watched && !ad.rewarded) return "the ad on screen is an interstitial, which has no reward";
        // The outcome comes one main-loop pass after the close.
        _game.Step();
        const bool success = !ad.rewarded || watched;
        if (success && ad.onReward) ad.onReward();
        if (!success && ad.onFail) ad.onFail();
        _game.Step();
        return {};
    }

    HeadlessGame& _game;
    ScriptAds& _ads;
};

}  // namespace

int RunScript(const GameOptions& options) {
    const engine::FileRead read = engine::ReadFileLimited(*options.script, 1 << 20);
    if (!read.Ok()) {
        std::fprintf(stderr, "wriggle: the script %s %s\n", options.script->string().c_str(), read.error.c_str());
        return 2;
    }
    const std::string& text = read.text;
    std::string problem;
    std::vector<ScriptLine> lines;
    if (!ParseScript(text, lines, problem)) {
        std::fprintf(stderr, "wriggle: %s: %s\n", options.script->string().c_str(), problem.c_str());
        return 2;
    }
    HeadlessGame game;
    if (!game.Ok() || !AttachScreens(game.Scene())) {
        engine::Log::PrintKept();
        std::fprintf(stderr, "wriggle: the game could not be built\n");
        return 1;
    }
    game.Scene().SetInputHook([] { engine::Input::BeginFrame(); });
    engine::Input::Reset();
    ScriptAds ads;
    ScreenAds requests = ads.Requests();
    ScreenAds::SetCurrent(&requests);
    game.Step();
    int status = 0;
    if (options.levelGiven) {
        const int count = int(game.Controller()->MapMatrixStoreSystem.MapMatrixInfoList.size());
        if (options.level >= count || !OpenLevelFromTitle(game.Scene(), options.level)) {
            std::fprintf(stderr, "wriggle: level %d could not be opened\n", options.level);
            status = 1;
        }
        game.Step();
    }
    Runner runner(game, ads);
    for (const ScriptLine& line : lines) {
        if (status != 0) break;
        if (std::string failed = runner.Run(line); !failed.empty()) {
            std::fprintf(stderr, "wriggle: %s: line %d: %s\n", options.script->string().c_str(), line.number,
                         failed.c_str());
            status = 1;
        }
    }
    ScreenAds::SetCurrent(nullptr);
    game.Scene().SetInputHook(nullptr);
    engine::Log::PrintKept();
    return status;
}

}  // namespace wriggle_app
