// Object and scene templates: copied into a scene with every component type of
// the game registered, run for a few frames, and cleared.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "game/core/GameScene.h"
#include "platform/FrameDriver.h"
#include "platform/Scene.h"
#include "platform/Template.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    RegisterGameComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json tree;
    if (!fuzz::ReadJson(data, size, tree)) return 0;
    engine::Scene scene;
    engine::FixedStepDriver driver(scene);
    if (engine::Templates::Instantiate(scene, tree, "Objects/Fuzz")) driver.Step(3);
    scene.Clear();
    return 0;
}
