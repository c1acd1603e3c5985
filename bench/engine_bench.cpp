// The engine's frame loop and template copies, headless.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/FrameDriver.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Template.h"

namespace {

// A behaviour with the least an Update can do.
class Ticker : public engine::Component {
public:
    int ticks = 0;
    float speed = 1.0f;

protected:
    void Update() override { ++ticks; }
};

engine::Routine EveryFrame() {
    while (true) co_await engine::NextFrame{};
}

engine::Routine EverySoOften(float seconds) {
    while (true) co_await engine::WaitSeconds{seconds};
}

// One frame of a scene of 1,000 objects with a Ticker each and 200 routines
// pending on them: 100 resume every frame, 100 wait 0.1 to 0.5 s at a time.
void BM_HeadlessFrame(benchmark::State& state) {
    engine::Log::SetKeep(false);
    engine::Scene scene;
    engine::FixedStepDriver driver(scene);
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 1000; ++i)
        tickers.push_back(&scene.CreateObject("Ticker" + std::to_string(i)).AddComponent<Ticker>());
    for (int i = 0; i < 200; ++i) {
        Ticker& host = *tickers[std::size_t(i) * 5];
        if (i % 2 == 0)
            host.StartRoutine(EveryFrame());
        else
            host.StartRoutine(EverySoOften(0.1f * float(1 + i % 5)));
    }
    driver.Step();  // everyone has had Start
    for (auto _ : state) driver.Step();
    if (scene.PendingRoutineCount() != 200 || tickers[999]->ticks < 1) state.SkipWithError("the scene went wrong");
    state.SetItemsProcessed(state.iterations());
    state.counters["components"] = double(scene.AllComponents().size());
    state.counters["routines"] = double(scene.PendingRoutineCount());
}
BENCHMARK(BM_HeadlessFrame);

// A 20-object template: a root with a sorting group, an audio source and a
// Ticker; three limbs of six objects each (a sprite each, a mask on one);
// and a shadow.
nlohmann::json TwentyObjects() {
    using nlohmann::json;
    json limbs = json::array();
    for (int l = 0; l < 3; ++l) {
        json parts = json::array();
        for (int p = 0; p < 5; ++p)
            parts.push_back({{"name", "Part" + std::to_string(p)},
                             {"position", {p, 0, 0}},
                             {"components",
                              {{{"type", "SpriteRenderer"}, {"image", "art/segment"}, {"sortingOrder", p},
                                {"color", "#ffcc00"}}}}});
        json limbComponents = {{{"type", "SpriteRenderer"}, {"image", "art/joint"}, {"flipX", true}}};
        if (l == 0) limbComponents.push_back({{"type", "SpriteMask"}, {"image", "art/mask"}});
        limbs.push_back({{"name", "Limb" + std::to_string(l)},
                         {"rotation", 120 * l},
                         {"components", limbComponents},
                         {"children", parts}});
    }
    limbs.push_back({{"name", "Shadow"},
                     {"scale", {1.2, 0.4}},
                     {"components", {{{"type", "SpriteRenderer"}, {"image", "art/shadow"}, {"sortingOrder", -1}}}}});
    return {{"name", "Creature"},
            {"position", {0, 0, 0}},
            {"components",
             {{{"type", "SortingGroup"}, {"sortingOrder", 4}},
              {{"type", "AudioSource"}, {"clip", "sfx/hello"}},
              {{"type", "Ticker"}, {"speed", 2.5}}}},
            {"children", limbs}};
}

void BM_InstantiateAndDestroyTemplate(benchmark::State& state) {
    engine::Log::SetKeep(false);
    engine::RegisterEngineComponents();
    engine::ComponentRegistry::Register<Ticker>("Ticker",
                                                [](Ticker& t, engine::FieldReader& r) { r.Read("speed", t.speed); });
    const nlohmann::json tree = TwentyObjects();
    engine::Scene scene;
    for (auto _ : state) {
        engine::GameObject* copy = engine::Templates::Instantiate(scene, tree, "Objects/Creature");
        benchmark::DoNotOptimize(copy);
        scene.Destroy(copy);
        scene.FlushDestroyed();
    }
    // Check the copy once, outside the timing.
    engine::GameObject* copy = engine::Templates::Instantiate(scene, tree, "Objects/Creature");
    if (!copy || scene.ObjectCount() != 20) state.SkipWithError("the template did not copy as 20 objects");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantiateAndDestroyTemplate);

}  // namespace
