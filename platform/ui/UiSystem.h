#pragma once
// The UI of one scene (Scene::Ui): it lays out every canvas, routes the
// frame's pointer and keys to the UI, and adds the canvas to the draw list.
//
// In each frame's input step, after the window's events are in:
//   1. layout: every RectTransform under an active Canvas gets its rectangle;
//   2. pointer: each pointer event goes to the topmost graphic under it that
//      takes pointers (the last drawn, clip rectangles respected), then to its
//      handlers (PointerEvents.h). An event that lands on the UI, or belongs
//      to a press that began there, is the UI's: the world sees only the
//      others (WorldPointerEvents), so the board under a button never also
//      gets its press, and a press that began on the world stays the world's
//      to its release, wherever it goes. A touch's release also ends its hover;
//   3. keys: Tab moves the focus to the next button that can be pressed (in
//      drawing order, round again after the last), Enter and Space click the
//      focused one, and Escape presses the topmost button marked `cancel`.
//      The UI never goes back on its own: a screen's back button does.
// In the draw step the canvases add their items after the world's sprites.
#include <cstdint>
#include <vector>

#include "platform/Handle.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Reference.h"
#include "platform/ui/TextLayout.h"

namespace engine {
class Scene;
class GameObject;
struct DrawList;
}  // namespace engine

namespace engine::ui {

class Graphic;
class Button;
class RectTransform;
class Canvas;

class UiSystem {
public:
    explicit UiSystem(Scene& scene);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The window the canvas is shown in, in pixels (headless: 1080 x 1920).
    void SetScreenPixels(int width, int height);
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    // The canvas's root rectangle (Reference.h, RootRect).
    const Rect& Root() const { return _root; }

    // What measures text; nullptr: the headless approximation. Must outlive its use.
    void SetTextMetrics(const TextMetrics* metrics) { _metrics = metrics; }
    const TextMetrics* TextMetricsSet() const { return _metrics; }
    const TextMetrics& Metrics() const;

    // Canvas pixels a pointer must move before a press becomes a drag.
    float dragThreshold = 10.0f;
    // The ring drawn around the focused button.
    float focusRingWidth = 6.0f;
    Color focusRingColor{1.0f, 1.0f, 1.0f, 0.9f};

    void Layout();
    void RouteInput();
    void Build(DrawList& out);

    // The object of the topmost graphic under the point that takes pointers, or nullptr.
    GameObject* HitTest(Vector2 point) const;
    // The pointer events of this frame that the UI did not take.
    const std::vector<PointerEvent>& WorldPointerEvents() const { return _worldEvents; }
    bool PointerTaken() const { return _pointerTaken; }

    Button* Focused() const { return _focus.Get(); }
    void SetFocus(Button* button);
    // Every button that can be pressed now, in drawing order.
    std::vector<Button*> PressableButtons() const;

    // Canvases announce themselves (Awake) and leave (OnDestroy).
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    // Layout passes so far (tests).
    std::uint64_t Layouts() const { return _layouts; }

private:
    void Walk(GameObject& o, const Rect& parentRect, float parentScale, float rotation, const Rect& clip, float alpha,
              bool interactable, bool blocks, const Rect* root);
    void Pointer(const PointerEvent& event);
    void Hover(GameObject* hit, PointerEventData& data);
    void Keys();
    void Click(Button& button);

    Scene& _scene;
    Rect _root{0, 0, float(ReferenceWidth), float(ReferenceHeight)};
    int _screenWidth = ReferenceWidth, _screenHeight = ReferenceHeight;
    const TextMetrics* _metrics = nullptr;
    std::vector<Canvas*> _canvases;  // in the order they were made
    // Drawing order of the last layout.
    std::vector<Handle<Graphic>> _graphics;
    std::vector<Handle<Button>> _buttons;
    std::vector<ObjectRef> _hovered;  // the hovered object and its parents
    std::vector<PointerEvent> _worldEvents;
    Handle<Button> _focus;
    struct PressState {
        bool active = false;
        bool onUi = false;
        bool dragging = false;
        PointerEventData data;
        ObjectRef downTarget, clickTarget, dragTarget;
    } _press;
    bool _pointerTaken = false;
    bool _worldPress = false;  // the press going on began where no element takes pointers
    std::uint64_t _layouts = 0;
};

}  // namespace engine::ui
