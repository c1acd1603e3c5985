// The UI's costs: one drawn frame of a canvas of 100 buttons with labels in a
// scroll view over a busy board, against the same quads and text textures
// drawn by a bare SDL loop; text rasterised per frame once warm (should be
// none); a headless frame of that canvas (layout and routing); and a view
// opened from the pool (objects made per opening: none).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BusyBoard.h"
#include "framework/FrameworkComponents.h"
#include "framework/KESPoolingGameManager.h"
#include "framework/KESView.h"
#include "platform/Application.h"
#include "platform/DrawList.h"
#include "platform/FrameDriver.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/ScreenSpace.h"
#include "platform/ui/UiSystem.h"

using namespace engine;
using nlohmann::json;

namespace {

json Canvas100() {
    json items = json::array();
    for (int i = 0; i < 100; ++i)
        items.push_back({{"name", "Item" + std::to_string(i)},
                         {"components", {{{"type", "RectTransform"}, {"size", {0, 96}}},
                                         {{"type", "Image"}, {"image", "art/ui/button"}, {"color", "#dfe9ff"}},
                                         {{"type", "Button"}}}},
                         {"children", {{{"name", "Label"},
                                        {"components", {{{"type", "RectTransform"}, {"stretch", true}},
                                                        {{"type", "Label"}, {"text", "Button " + std::to_string(i)}, {"fontSize", 40}}}}}}}});
    return {{"name", "Canvas"},
            {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}},
            {"children", {{{"name", "Scroll"},
                           {"components", {{{"type", "RectTransform"}, {"stretch", 60}}, {{"type", "RectMask"}},
                                           {{"type", "Image"}, {"color", "#00000040"}},
                                           {{"type", "ScrollRect"}, {"content", "Scroll/Content"}}}},
                           {"children", {{{"name", "Content"},
                                          {"components", {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 0}}, {"pivot", {0.5, 0}}},
                                                          {{"type", "LayoutGroup"}, {"spacing", 8}, {"padding", 16}}}},
                                          {"children", items}}}}}}}};
}

// Under the canvas: the camera and the earth tiles alone, unsorted.
void BusyBoard(Scene& scene) {
    bench_support::BusyBoardParts parts;
    parts.sky = false;
    parts.backgroundScale = 0;
    parts.orderedEarth = false;
    parts.pieces = parts.gate = parts.worm = false;
    bench_support::BuildBusyBoard(scene, parts);
}

struct UiScene {
    Scene scene;
    FixedStepDriver driver{scene};
    UiScene() {
        Log::SetKeep(false);
        RegisterEngineComponents();
        BusyBoard(scene);
        Templates::Instantiate(scene, Canvas100(), "bench");
    }
};

// The canvas over the board drawn once, on an offscreen target of the benchmark's size.
struct DrawnUi {
    UiScene s;
    sdl::OffscreenRenderer out;
    DrawList list;
    explicit DrawnUi(const benchmark::State& state) : out(int(state.range(0)), int(state.range(1))) {
        s.scene.Ui().SetScreenPixels(out.Width(), out.Height());  // the canvas covers the target
        s.scene.Ui().SetTextMetrics(&out.Frames()->Canvas().Metrics());
        s.scene.BuildDrawList(list);
        out.Draw(list);  // warm
    }
    ~DrawnUi() { s.scene.Ui().SetTextMetrics(nullptr); }
};

// A frame drawn: the draw list built (layout included) and drawn.
void UiCanvasFrame(benchmark::State& state) {
    DrawnUi d(state);
    auto& [s, out, list] = d;
    const std::uint64_t before = out.Frames()->Canvas().Text().Rasterised();
    for (auto _ : state) {
        s.scene.BuildDrawList(list);
        out.Frames()->Invalidate();  // drawn whole, as after a change everywhere
        out.Draw(list);
        benchmark::ClobberMemory();
    }
    state.counters["canvasItems"] = double(list.canvas.size());
    state.counters["textRasterisedPerFrame"] =
        double(out.Frames()->Canvas().Text().Rasterised() - before) / double(state.iterations());
}
BENCHMARK(UiCanvasFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// The same frame by a bare loop: the world as before, then one copy per
// canvas item of a texture made beforehand.
void BareSdlCanvasFrame(benchmark::State& state) {
    DrawnUi d(state);
    auto& [s, out, list] = d;
    DrawList world = list;
    world.canvas.clear();
    struct Quad {
        SDL_Texture* texture;
        SDL_FRect dst;
        SDL_Rect clip;
        SDL_Color colour;
    };
    std::vector<Quad> quads;
    const sdl::PixelRect v = out.Frames()->Viewport();
    const float k = float(v.width) / 1080.0f;
    for (const CanvasItem& item : list.canvas) {
        Quad q{};
        q.dst = {v.x + item.position.x * k, v.y + item.position.y * k, item.size.x * k, item.size.y * k};
        q.clip = {int(v.x + item.clip.x * k), int(v.y + item.clip.y * k), int(item.clip.width * k), int(item.clip.height * k)};
        q.colour = {Uint8(item.tint.r * 255), Uint8(item.tint.g * 255), Uint8(item.tint.b * 255), Uint8(item.tint.a * 255)};
        if (!item.text.empty()) {
            auto line = out.Frames()->Canvas().Text().Get(item.text, int(item.fontSize * k));
            q.texture = line.texture;
            q.dst.w = float(line.width);
            q.dst.h = float(line.height);
        } else if (!item.image.empty()) {
            q.texture = out.Frames()->Images().Get(item.image, q.dst.w, q.dst.h).texture;
        }
        quads.push_back(q);
    }
    for (auto _ : state) {
        out.Frames()->Invalidate();
        out.Draw(world);
        SDL_Renderer* r = out.Renderer();
        for (const Quad& q : quads) {
            SDL_RenderSetClipRect(r, &q.clip);
            if (q.texture) {
                SDL_SetTextureColorMod(q.texture, q.colour.r, q.colour.g, q.colour.b);
                SDL_SetTextureAlphaMod(q.texture, q.colour.a);
                SDL_RenderCopyF(r, q.texture, nullptr, &q.dst);
            } else {
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r, q.colour.r, q.colour.g, q.colour.b, q.colour.a);
                SDL_RenderFillRectF(r, &q.dst);
            }
        }
        SDL_RenderSetClipRect(r, nullptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BareSdlCanvasFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// A frame in which nothing changed: the list built (layout included) and compared, nothing drawn.
void UiCanvasUnchangedFrame(benchmark::State& state) {
    DrawnUi d(state);
    auto& [s, out, list] = d;
    std::int64_t drawn = 0;
    for (auto _ : state) {
        s.scene.BuildDrawList(list);
        out.Draw(list);
        drawn += out.Frames()->LastFrame().drawn ? 1 : 0;
    }
    state.counters["framesDrawn"] = double(drawn);
}
BENCHMARK(UiCanvasUnchangedFrame)->Args({540, 960})->Unit(benchmark::kMillisecond);

// A headless frame with the canvas: layout, routing, the scroll view.
void UiHeadlessFrame(benchmark::State& state) {
    UiScene s;
    s.driver.Step();
    for (auto _ : state) s.driver.Step();
}
BENCHMARK(UiHeadlessFrame)->Unit(benchmark::kMicrosecond);

class BenchView : public KESView {
    KES_VIEW_CLASS(BenchView)
    void Init() override {}
};

// Opening a pooled view and returning it: objects made per opening.
void ViewFromPool(benchmark::State& state) {
    Log::SetKeep(false);
    RegisterFrameworkComponents();
    ComponentRegistry::Register<BenchView>("BenchView");
    Scene scene;
    scene.CreateObject("Pool").AddComponent<KESPoolingGameManager>();
    GameObject& rootObject = scene.CreateObject("Root");
    rootObject.SetActive(false);
    auto& root = rootObject.AddComponent<KESInitView>();
    // A screen of 41 objects: a view with 20 buttons, each with a label.
    json children = json::array();
    for (int i = 0; i < 20; ++i)
        children.push_back({{"name", "B" + std::to_string(i)},
                            {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Button"}}}},
                            {"children", {{{"name", "L"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Label"}, {"text", "x"}}}}}}}});
    const json view = {{"name", "Bench"}, {"components", {{{"type", "Canvas"}}, {{"type", "BenchView"}}}}, {"children", children}};
    const auto folder = std::filesystem::temp_directory_path() / "wriggle_bench_content";
    std::filesystem::create_directories(folder / "Views");
    std::ofstream(folder / "Views/Bench.json") << view.dump();
    ApplicationOptions app;
    app.dataFolder = folder / "data";
    app.contentFolder = folder;
    Application::Init(app);
    root.ViewInfoSystem.ViewInfos.push_back({"BenchView", "Views/Bench"});
    rootObject.SetActive(true);
    GameObject& openerObject = scene.CreateObject("Opener");
    auto& opener = openerObject.AddComponent<BenchView>();
    KESView* first = opener.Push("BenchView");
    if (!first) {
        state.SkipWithError("no view");
        return;
    }
    first->Hide();
    const std::size_t objects = scene.ObjectCount();
    for (auto _ : state) {
        KESView* view = opener.Push("BenchView");
        view->Hide();
        KESView::_history.clear();
    }
    state.counters["objectsMadePerOpen"] = double(scene.ObjectCount() - objects) / double(state.iterations());
    state.counters["objectsInView"] = double(objects);
}
BENCHMARK(ViewFromPool)->Unit(benchmark::kMicrosecond);

}  // namespace
