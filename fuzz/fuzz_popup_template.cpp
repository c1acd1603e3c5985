// The update popup's template (content/Sdk/TesselPopupForceUpdate.json), with
// the UI's components and the popup's own registered: copied into a scene,
// shown as the optional and as the forced update, its texts filled, run for a
// few frames, cancelled and cleared. Each way of showing it leaves its group
// visible.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/FrameDriver.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "sdk/config/TesselPopupForceUpdate.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    engine::RegisterEngineComponents();
    TesselPopupForceUpdate::RegisterComponent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json tree;
    if (!fuzz::ReadJson(data, size, tree)) return 0;
    engine::Scene scene;
    engine::FixedStepDriver driver(scene);
    engine::GameObject* copy = engine::Templates::Instantiate(scene, tree, TesselPopupForceUpdate::TemplateName);
    if (TesselPopupForceUpdate* popup = copy ? copy->GetComponent<TesselPopupForceUpdate>() : nullptr) {
        popup->ShowOkOnly();
        fuzz::Check(!popup->groupOk || popup->groupOk->ActiveSelf(), "the forced update hides its group");
        driver.Step(2);
        popup->ShowOkCancel();
        // (a template naming one object for both groups shows the forced update's)
        fuzz::Check(!popup->groupOkCancel || popup->groupOkCancel.Get() == popup->groupOk.Get() ||
                        popup->groupOkCancel->ActiveSelf(),
                    "the optional update hides its group");
        popup->UpdateUI();
        driver.Step(2);
        if (popup->buttonCancel) popup->buttonCancel->Invoke();
        driver.Step(1);
    } else if (copy) {
        driver.Step(3);
    }
    scene.Clear();
    return 0;
}
