// wriggle: the game.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Application.h"
#include "platform/FrameDriver.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/Tween.h"

namespace {
const char* kUsage =
    "usage: wriggle [--data-dir DIR] [--content-dir DIR] [--language NAME] [--help] [--version]\n";

int BadArgument(const std::string& message) {
    std::fprintf(stderr, "wriggle: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// Until the window lands: a short headless run of the engine. A worm waits a
// moment, then slides over; what happened is reported on standard output.
class Slider : public engine::Component {
public:
    std::uint64_t startedInFrame = 0;
    std::uint64_t resumedInFrame = 0;
    std::uint64_t landedInFrame = 0;

protected:
    void Start() override {
        startedInFrame = GetTime().FrameCount();
        StartCoroutine(WaitThenSlide());
    }

private:
    engine::Routine WaitThenSlide() {
        co_await engine::WaitSeconds{0.1f};
        resumedInFrame = GetTime().FrameCount();
        GetTweens().LocalPosition(Object(), {3, 0, 0}, 0.25f).OnComplete([this] {
            landedInFrame = GetTime().FrameCount();
        });
    }
};

void RunHeadless() {
    constexpr int kFrames = 30;
    engine::Scene scene;
    engine::FixedStepDriver driver(scene);
    engine::GameObject& worm = scene.CreateObject("Worm");
    Slider& slider = worm.AddComponent<Slider>();
    driver.Step(kFrames);
    const engine::Vector3 at = worm.LocalPosition();
    std::printf("wriggle: ran %llu frames headless at 1/60 s, game time %.3f s\n",
                static_cast<unsigned long long>(driver.Frames()), scene.GetTime().Now());
    std::printf("routine: waited 0.1 s from frame %llu, resumed in frame %llu\n",
                static_cast<unsigned long long>(slider.startedInFrame),
                static_cast<unsigned long long>(slider.resumedInFrame));
    std::printf("tween: slid '%s' to (%g, %g, %g) over 0.25 s, landed in frame %llu\n", worm.Name().c_str(),
                double(at.x), double(at.y), double(at.z), static_cast<unsigned long long>(slider.landedInFrame));
}
}  // namespace

int main(int argc, char** argv) {
    engine::ApplicationOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("wriggle %s\n", engine::Application::Version().c_str());
            return 0;
        } else if (arg == "--data-dir") {
            if (!value(v)) return BadArgument("--data-dir needs a folder");
            options.dataFolder = v;
        } else if (arg == "--content-dir") {
            if (!value(v)) return BadArgument("--content-dir needs a folder");
            options.contentFolder = v;
        } else if (arg == "--language") {
            if (!value(v)) return BadArgument("--language needs a language");
            options.language = v;
        } else {
            return BadArgument("unknown argument '" + arg + "'");
        }
    }
    engine::Log::SetEcho(true);
    engine::Log::SetKeep(false);
    if (!engine::Application::Init(options)) return 1;
    engine::Settings settings(engine::Application::DataFolder() / "settings.json");
    engine::Settings::SetCurrent(&settings);
    engine::Log::Info("Wriggle " + engine::Application::Version() + ", data folder " +
                      engine::Application::DataFolder().string() + ", language " +
                      engine::Application::DeviceLanguage());
    RunHeadless();
    engine::Settings::SetCurrent(nullptr);
    return 0;
}
