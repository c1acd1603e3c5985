/*
 * Fills and runs the UI gallery, a view whose layout comes from a scene template. The component
 * types are registered first, then the template is instantiated, and showing the view spawns its
 * list items and hooks a listener to its buttons. That scene runs either in a window or inside
 * GalleryScene, which moves it on by fixed steps so that a picture can be taken at a chosen game
 * time.
 */
#include "app/play/Gallery.h"

#include "framework/KESNumber.h"
#include "game/screens/ScreenComponents.h"
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Window.h"
#include "platform/ui/Animator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

// Items count from 1: with the prefix "Item" the first object is named "Item1" and its label reads
// "Item 1". A missing content panel spawns nothing, and a template that cannot be made ends the
// loop.
void UIGalleryView::Spawn(engine::ui::RectTransform* content, int count, const char* prefix) {
    if (!content) return;
    for (int i = 1; i <= count; ++i) {
        engine::GameObject* item = engine::Templates::Instantiate(GetScene(), "Views/Parts/GalleryItem", &content->Object());
        if (!item) return;
        item->SetName(prefix + std::to_string(i));
        if (auto* label = item->GetComponentInChildren<engine::ui::Label>()) label->text = prefix + (" " + std::to_string(i));
    }
}

void UIGalleryView::Show() {
    TUVView::Show();
    // The items are made on the first Show only. The listeners below are added on each Show,
    // because Hide removes them.
    if (!_spawned) {
        _spawned = true;
        Spawn(List.Get(), ListItems, "Item");
        Spawn(PageList.Get(), PageListItems, "Row");
        if (auto* coins = Coins.Get())
            coins->text = "1500 → " + KESNumber::FomatCoin(1500) + " · 1234567 → " + KESNumber::FomatCoin(1234567);
    }
    // The listener holds a handle and not the bare pointer, so a click that comes after the view
    // is gone does nothing.
    engine::Handle<UIGalleryView> self(this);
    // This runs after the spawning so that buttons inside the new items are found too.
    for (engine::ui::Button* button : Object().GetComponentsInChildren<engine::ui::Button>(true)) {
        engine::Handle<engine::ui::Button> b(button);
        const std::string name = button->Object().Name();
        const bool animate = button == AnimateBtn.Get();
        _listeners.emplace_back(b, button->AddListener([self, name, animate] {
            UIGalleryView* view = self.Get();
            if (!view) return;
            ++view->_clicks;
            if (animate)
                if (auto* panel = view->Panel.Get()) panel->SetBool("spin", !panel->GetBool("spin"));
            if (auto* status = view->Status.Get())
                status->text = "Clicked " + name + " · " + std::to_string(view->_clicks);
        }));
    }
}

void UIGalleryView::Hide() {
    // Each listener is removed by the id it got in Show; a button that no longer exists is
    // skipped. Without this, a button shown a second time would count one click twice.
    for (auto& [button, id] : _listeners)
        if (auto* b = button.Get()) b->RemoveListener(id);
    _listeners.clear();
    TUVView::Hide();
}

namespace wriggle_app {

// This must run before the gallery template is instantiated, and the field names must match those
// in the scene's data.
void RegisterGalleryComponents() {
    RegisterScreenComponents();
    engine::ComponentRegistry::Register<UIGalleryView>("UIGalleryView", [](UIGalleryView& v, engine::FieldReader& r) {
        r.ReadComponent<engine::ui::Label>("Status", v.Status);
        r.ReadComponent<engine::ui::Label>("Coins", v.Coins);
        r.ReadComponent<engine::ui::RectTransform>("List", v.List);
        r.ReadComponent<engine::ui::RectTransform>("PageList", v.PageList);
        r.ReadComponent<engine::ui::Animator>("Panel", v.Panel);
        r.ReadComponent<engine::ui::Button>("AnimateBtn", v.AnimateBtn);
        r.Read("ListItems", v.ListItems);
        r.Read("PageListItems", v.PageListItems);
    });
}

// When the template fails, _view stays null and Ok() answers false.
GalleryScene::GalleryScene()
    : _scene(std::make_unique<engine::Scene>()), _driver(std::make_unique<engine::FixedStepDriver>(*_scene)) {
    RegisterGalleryComponents();
    engine::GameObject* root = engine::Templates::Instantiate(*_scene, kGallerySceneResource);
    if (!root) return;
    _scene->SetInputHook([] { engine::Input::BeginFrame(); });
    if (engine::GameObject* view = root->FindChild("Views/UIGallery")) _view = view->GetComponent<UIGalleryView>();
    if (!_view) engine::Log::Error("Gallery: the scene has no gallery view");
    _driver->Step();
}

// It is defined here because the header only declares Scene and FixedStepDriver, and unique_ptr
// needs the full types to delete them.
GalleryScene::~GalleryScene() = default;

engine::GameObject* GalleryScene::Find(const std::string& path) const {
    return _view ? _view->Object().FindChild(path) : nullptr;
}

int RunGallery(const GameOptions& options) {
    RegisterGalleryComponents();
    engine::Scene scene;
    if (!engine::Templates::Instantiate(scene, kGallerySceneResource)) return 1;
    engine::sdl::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.mute = true;
    window.title = "Wriggle UI gallery";
    std::string problem;
    if (!engine::sdl::HasDisplay(&problem)) {
        engine::Log::Error("Gallery: " + problem);
        return 1;
    }
    return engine::sdl::RunWindow(scene, window);
}

// options.screenshot must hold a value, since it is read without a check.
int TakeGalleryScreenshot(const GameOptions& options) {
    GalleryScene gallery;
    if (!gallery.Ok()) return 1;
    gallery.Driver().StepSeconds(options.after);
    // Each side falls back by itself: 0 x 0 gives 1080 x 1920.
    const int w = options.width > 0 ? options.width : 1080, h = options.height > 0 ? options.height : 1920;
    return engine::sdl::RenderSceneToPng(gallery.Scene(), options.screenshot->string(), w, h) ? 0 : 1;
}

}  // namespace wriggle_app
