// Animator controllers of the content: read onto an object with a child, then
// played for a few frames with a parameter switched.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/FrameDriver.h"
#include "platform/Scene.h"
#include "platform/ui/Animator.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json controller;
    if (!fuzz::ReadJson(data, size, controller)) return 0;
    engine::Scene scene;
    engine::FixedStepDriver driver(scene);
    engine::GameObject& object = scene.CreateObject("Button");
    scene.CreateObject("Glow", &object);
    auto& animator = object.AddComponent<engine::ui::Animator>();
    if (animator.Load(controller, "Animations/Fuzz")) {
        driver.Step(2);
        animator.SetBool("holding", true);
        driver.Step(2);
    }
    scene.Clear();
    return 0;
}
