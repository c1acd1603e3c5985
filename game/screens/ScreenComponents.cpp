#include "game/screens/ScreenComponents.h"

#include "framework/FrameworkComponents.h"
#include "game/screens/TUVAudioScreen.h"
#include "platform/Template.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Widgets.h"

void RegisterScreenComponents() {
    RegisterFrameworkComponents();
    using engine::ComponentRegistry;
    using engine::FieldReader;
    ComponentRegistry::Register<TUVAudioScreen>("TUVAudioScreen", [](TUVAudioScreen& a, FieldReader& r) {
        r.ReadComponent<engine::ui::Button>("SoundBtn", a.SoundBtn);
        r.ReadComponent<engine::ui::Button>("MusicBtn", a.MusicBtn);
        r.ReadComponent<engine::ui::Image>("SoundImg", a.SoundImg);
        r.ReadComponent<engine::ui::Image>("MusicImg", a.MusicImg);
    });
    ComponentRegistry::Register<TUVBtnPressFX>("TUVBtnPressFX", [](TUVBtnPressFX& fx, FieldReader& r) {
        r.ReadComponent<engine::ui::Animator>("btnAnim", fx.btnAnim);
    });
}
