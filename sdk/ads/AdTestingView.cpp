/*
 * Builds the ads sample screen from its template, adds the component that does the work and
 * connects the two by child path. Presses go from a button to the component, and label texts come
 * back through OnLabelChanged. Both directions go through handles, so a listener that outlives its
 * target does nothing.
 */
#include "sdk/ads/AdTestingView.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/ui/Widgets.h"
#include "sdk/ads/AdTesting.h"

namespace TSDK {

AdTesting* ShowAdTestingView(engine::Scene& scene) {
    engine::GameObject* view = engine::Templates::Instantiate(scene, "Views/AdTesting");
    if (!view) {
        engine::Log::Warning("AdTesting: the view \"Views/AdTesting\" could not be made");
        return nullptr;
    }
    AdTesting& testing = view->AddComponent<AdTesting>();
    engine::Handle<AdTesting> self(&testing);
    engine::GameObject* labelObject = view->FindChild("Panel/Label");
    // A view without the label gives an empty handle, and the texts are then dropped without a
    // warning.
    engine::Handle<engine::ui::Label> label(labelObject ? labelObject->GetComponent<engine::ui::Label>() : nullptr);
    testing.OnLabelChanged = [label](const std::string& text) {
        if (auto* l = label.Get()) l->text = text;
    };
    const std::pair<const char*, void (AdTesting::*)()> buttons[] = {
        {"Panel/ShowBanner", &AdTesting::ShowBanner},
        {"Panel/HideBanner", &AdTesting::HideBanner},
        {"Panel/ShowInter", &AdTesting::ShowInter},
        {"Panel/ShowReward", &AdTesting::ShowReward},
    };
    for (const auto& [path, press] : buttons) {
        engine::GameObject* o = view->FindChild(path);
        auto* button = o ? o->GetComponent<engine::ui::Button>() : nullptr;
        // A missing button costs only its own action: the loop goes on to wire the others.
        if (!button) {
            engine::Log::Warning(std::string("AdTesting: the view has no button ") + path);
            continue;
        }
        // The init-capture copies the member pointer, since C++17 does not let a lambda capture a
        // structured binding by name.
        button->AddListener([self, press = press] {
            if (AdTesting* t = self.Get()) (t->*press)();
        });
    }
    return &testing;
}

}  // namespace TSDK
