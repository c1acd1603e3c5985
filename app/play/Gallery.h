#pragma once
// The UI gallery (wriggle --ui-gallery): one view, authored as data in
// content/Views/UIGallery.json, with one of each UI element: buttons in every
// look (normal, highlighted, pressed with a picture of its own, disabled, the
// back button that Escape presses, the press effect), labels in the seven
// languages and a wrapped paragraph, a long scroll list, a sideways pager
// whose first page holds a nested list, and an animated panel. Every click
// shows in its status line.
#include <memory>
#include <string>
#include <vector>

#include "app/play/Options.h"
#include "game/screens/TUVView.h"
#include "platform/Handle.h"

namespace engine {
class Scene;
class FixedStepDriver;
class GameObject;
namespace ui {
class Label;
class RectTransform;
class Animator;
class Button;
}  // namespace ui
}  // namespace engine

class UIGalleryView : public TUVView {
    KES_VIEW_CLASS(UIGalleryView)
    engine::Handle<engine::ui::Label> Status, Coins;
    engine::Handle<engine::ui::RectTransform> List, PageList;
    engine::Handle<engine::ui::Animator> Panel;
    engine::Handle<engine::ui::Button> AnimateBtn;
    int ListItems = 100;
    int PageListItems = 30;

    void Show() override;
    void Hide() override;
    int Clicks() const { return _clicks; }

private:
    void Spawn(engine::ui::RectTransform* content, int count, const char* prefix);
    bool _spawned = false;
    int _clicks = 0;
    std::vector<std::pair<engine::Handle<engine::ui::Button>, std::uint64_t>> _listeners;
};

namespace wriggle_app {

inline constexpr const char* kGallerySceneResource = "Scenes/Gallery";

// The gallery's scene, driven by a fixed step (tests and screenshots).
class GalleryScene {
public:
    GalleryScene();
    ~GalleryScene();
    bool Ok() const { return _view != nullptr; }
    engine::Scene& Scene() { return *_scene; }
    engine::FixedStepDriver& Driver() { return *_driver; }
    UIGalleryView* View() const { return _view; }
    engine::GameObject* Find(const std::string& pathInView) const;

private:
    std::unique_ptr<engine::Scene> _scene;
    std::unique_ptr<engine::FixedStepDriver> _driver;
    UIGalleryView* _view = nullptr;
};

// Registers the gallery's component types (with the screens' and the framework's).
void RegisterGalleryComponents();
// Opens the gallery in a window. Answers the exit status.
int RunGallery(const GameOptions& options);
// Draws the gallery as seen `options.after` seconds in. Answers the exit status.
int TakeGalleryScreenshot(const GameOptions& options);

}  // namespace wriggle_app
