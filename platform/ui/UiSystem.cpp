/*
 * Lays out the canvases, routes pointer and key input to components, and fills the draw list. Walk
 * goes down the hierarchy, turns anchors, sizes and scales into rectangles, and leaves lists of
 * graphics and buttons in drawing order. Hit testing, key handling and drawing read those results,
 * so Layout must come first; RouteInput and Build both begin with one. A single press lives in
 * _press from Down to Up, and events the UI does not take collect in _worldEvents for the world's
 * components.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/DrawList.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace engine::ui {

namespace {

// The nearest object, from `o` up, with an active component implementing I.
template <class I>
GameObject* FindHandler(GameObject* o) {
    // Going upward lets a press on a label inside a button reach the button. The result is the
    // object, not the component, because Send then looks through its components again.
    for (; o; o = o->Parent())
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            Component* c = o->ComponentAt(i);
            if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c)) return o;
        }
    return nullptr;
}

// Calls `f` on every active component of `o` implementing I.
template <class I, class F>
void Send(GameObject* o, F&& f) {
    if (!o) return;
    // The components are listed before the first call, so a handler that adds one does not disturb
    // the loop. Activity is checked just before each call, so a component switched off by an
    // earlier handler is passed over.
    std::vector<Component*> targets;
    for (std::size_t i = 0; i < o->ComponentCount(); ++i) targets.push_back(o->ComponentAt(i));
    for (Component* c : targets)
        if (c->IsActiveAndEnabled())
            if (auto* h = dynamic_cast<I*>(c)) f(*h);
}

Color Multiply(Color a, Color b, float alpha) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha}; }

// Places the active children one after another by rewriting their RectTransforms; Walk turns these
// into rectangles when it reaches the children. Anchors, pivot and position set by hand on such a
// child are therefore lost at the next layout.
void Arrange(GameObject& o, LayoutGroup& group, const Rect& parentRect, float parentScale) {
        float at = group.padding;
        int placed = 0;
        for (GameObject* child : o.Children()) {
            if (!child->ActiveSelf()) continue;
            auto* rt = child->GetComponent<RectTransform>();
            if (!rt) continue;
            if (group.horizontal) {
                // The rectangle is already scaled while sizeDelta is not, hence the division: a
                // parent 500 wide at scale 0.5 gives 1000. The width is that of the group's
                // parent, since the group's own may depend on its children.
                if (group.childFillsParentWidth && parentScale > 0) rt->sizeDelta.x = parentRect.width / parentScale;
                rt->anchorMin = {0, 0};
                rt->anchorMax = {0, 1};
                rt->pivot = {0, 0.5f};
                rt->anchoredPosition = {at, 0};
                // The anchors span the group's full height, so a negative size is an inset: with
                // 200 of height and padding 10 the child is 180 high, centred by its pivot.
                rt->sizeDelta.y = -2 * group.padding;
                // The child's own scale counts, so a shrunken child takes up less room.
                at += rt->sizeDelta.x * child->LocalScale().x + group.spacing;
            } else {
                rt->anchorMin = {0, 0};
                rt->anchorMax = {1, 0};
                rt->pivot = {0.5f, 0};
                rt->anchoredPosition = {0, at};
                rt->sizeDelta.x = -2 * group.padding;
                at += rt->sizeDelta.y * child->LocalScale().y + group.spacing;
            }
            ++placed;
        }
        if (!group.fitContent) return;
        if (auto* own = o.GetComponent<RectTransform>()) {
            // Takes back the spacing after the last child and adds the closing padding. Two
            // children 100 wide with padding 10 and spacing 5 start at 10 and 115, `at` ends at
            // 220, and the length is 225. Without children it is twice the padding.
            const float length = (placed > 0 ? at - group.spacing : at) + group.padding;
            (group.horizontal ? own->sizeDelta.x : own->sizeDelta.y) = length;
        }
    }

}  // namespace

// Lays out one object and then its children, passing down the rectangle, scale, clip and group
// state they inherit. `root` is set for an outermost canvas alone, which takes that rectangle as
// it is and ignores its own anchors, scale and rotation.
void UiSystem::Walk(GameObject& o, const Rect& parentRect, float parentScale, float rotation, const Rect& clip,
                    float alpha, bool interactable, bool blocks, const Rect* root) {
        if (!o.ActiveInHierarchy()) return;
        auto* rt = o.GetComponent<RectTransform>();
        auto* group = o.GetComponent<LayoutGroup>();
        // A layout group sizes its own object to fit, so it runs first.
        if (group && group->Enabled()) Arrange(o, *group, parentRect, parentScale);
        // An object without a RectTransform passes its parent's rectangle and scale on to its
        // children.
        Rect rect = parentRect;
        float scale = parentScale;
        // Angles are summed and handed to the graphics; the rectangles themselves stay upright.
        rotation += root ? 0.0f : o.LocalEulerZ();
        if (root) {
            rect = *root;
        } else if (rt) {
            const float ax0 = parentRect.x + rt->anchorMin.x * parentRect.width;
            const float ay0 = parentRect.y + rt->anchorMin.y * parentRect.height;
            const float ax1 = parentRect.x + rt->anchorMax.x * parentRect.width;
            const float ay1 = parentRect.y + rt->anchorMax.y * parentRect.height;
            // The size is the span between the anchors plus sizeDelta. In a parent 1080 wide at
            // scale 1, anchors 0 and 1 with sizeDelta -40 give 1040; with pivot 0.5 the pivot
            // point is at 540 and the left edge at 20.
            const float w0 = (ax1 - ax0) + rt->sizeDelta.x * parentScale;
            const float h0 = (ay1 - ay0) + rt->sizeDelta.y * parentScale;
            const float px = ax0 + (ax1 - ax0) * rt->pivot.x + rt->anchoredPosition.x * parentScale;
            const float py = ay0 + (ay1 - ay0) * rt->pivot.y + rt->anchoredPosition.y * parentScale;
            const Vector3 ls = o.LocalScale();
            const float w = w0 * ls.x, h = h0 * ls.y;
            // Scaling happens around the pivot point, which stays put: 200 wide at scale 0.5 with
            // its middle at 300 covers 250 to 350.
            rect = {px - w * rt->pivot.x, py - h * rt->pivot.y, w, h};
            // Children and borders get one scale, taken from x; the absolute value keeps it from
            // going negative in a mirrored object.
            scale = parentScale * std::fabs(ls.x);
        }
        if (rt) {
            rt->_rect = rect;
            rt->_clip = clip;
            rt->_scale = scale;
            rt->_parentScale = parentScale;
            rt->_layoutPosition = rt->anchoredPosition;
            rt->_laidOut = true;
        }
        // Applied before the graphics below are visited, so a group also affects graphics and
        // buttons on its own object.
        if (auto* g = o.GetComponent<CanvasGroup>(); g && g->Enabled()) {
            alpha *= g->alpha;
            interactable = interactable && g->interactable;
            blocks = blocks && g->blocksRaycasts;
        }
        for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
            Component* c = o.ComponentAt(i);
            if (auto* graphic = dynamic_cast<Graphic*>(c)) {
                graphic->_groupAlpha = alpha;
                graphic->_blocksRaycasts = blocks;
                graphic->_rotation = rotation;
                // Parents are listed before their children and siblings in order, which is the
                // drawing order: Build runs through the list forward, HitTest backward. Disabled
                // graphics are left out, while buttons are listed regardless and tested when used.
                if (graphic->Enabled()) _graphics.emplace_back(graphic);
            } else if (auto* button = dynamic_cast<Button*>(c)) {
                button->_groupInteractable = interactable;
                _buttons.emplace_back(button);
            }
        }
        Rect childClip = clip;
        // The mask cuts the children, not the graphic on its own object. Intersecting with the
        // inherited clip means a nested mask can shrink the visible area but not widen it.
        if (auto* mask = o.GetComponent<RectMask>(); mask && mask->Enabled()) childClip = Rect::Intersect(clip, rect);
        for (GameObject* child : std::vector<GameObject*>(o.Children()))
            Walk(*child, rect, scale, rotation, childClip, alpha, interactable, blocks, nullptr);
}

UiSystem::UiSystem(Scene& scene) : _scene(scene) {}
UiSystem::~UiSystem() = default;

void UiSystem::AddCanvas(Canvas& canvas) { _canvases.push_back(&canvas); }
void UiSystem::RemoveCanvas(Canvas& canvas) { std::erase(_canvases, &canvas); }

// UiSystem holds a bare pointer to the canvas, so OnDestroy must take it out again. A canvas that
// is merely disabled stays in the list and is filtered out by Layout.
void Canvas::Awake() { GetScene().Ui().AddCanvas(*this); }
void Canvas::OnDestroy() { GetScene().Ui().RemoveCanvas(*this); }

void UiSystem::SetScreenPixels(int width, int height) {
    _screenWidth = width;
    _screenHeight = height;
    _root = RootRect(width, height);
}

const TextMetrics& UiSystem::Metrics() const { return _metrics ? *_metrics : HeadlessTextMetrics::Instance(); }

// Rebuilds the lists from nothing, so a graphic or button that was hidden, removed or reordered
// since the last layout needs no bookkeeping.
void UiSystem::Layout() {
    ++_layouts;
    _graphics.clear();
    _buttons.clear();
    if (_canvases.empty()) return;
    std::vector<Canvas*> canvases = _canvases;
    std::erase_if(canvases, [](Canvas* c) { return !c->IsActiveAndEnabled(); });
    // A canvas inside another canvas is laid out as part of it.
    std::erase_if(canvases, [](Canvas* c) {
        GameObject* p = c->Object().Parent();
        return p && p->GetComponentInParent<Canvas>() != nullptr;
    });
    // By sorting order, ties in the hierarchy's order (a view opened later,
    // placed last under its parent, draws over the ones before it).
    std::vector<std::pair<Canvas*, std::vector<std::size_t>>> keyed;
    for (Canvas* c : canvases) {
        std::vector<std::size_t> path;
        for (const GameObject* o = &c->Object(); o; o = o->Parent()) path.push_back(o->SiblingIndex());
        // Read from the top of the hierarchy down, the sibling indexes compare like words in a
        // dictionary: {0, 2} comes before {0, 2, 1}, and that before {0, 3}.
        std::reverse(path.begin(), path.end());
        keyed.emplace_back(c, std::move(path));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
        return a.second < b.second;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) canvases[i] = keyed[i].first;
    for (Canvas* canvas : canvases)
        Walk(canvas->Object(), _root, 1.0f, 0.0f, _root, 1.0f, true, true, &_root);
}

GameObject* UiSystem::HitTest(Vector2 p) const {
    // Backward, so the graphic drawn on top is found first.
    for (auto it = _graphics.rbegin(); it != _graphics.rend(); ++it) {
        Graphic* g = it->Get();
        // The list dates from the last layout, and handlers run since then may have destroyed or
        // disabled a graphic, so the handle and the state are checked again.
        if (!g || !g->raycastTarget || !g->_blocksRaycasts || !g->IsActiveAndEnabled()) continue;
        const auto* rt = g->GetComponent<RectTransform>();
        if (!rt || !rt->LaidOut()) continue;
        // The clip must contain the point too, or a part scrolled out of a mask would still take
        // presses.
        if (rt->CurrentRect().Contains(p) && rt->Clip().Contains(p)) return &g->Object();
    }
    return nullptr;
}

// Compares the object under the pointer and its ancestors with the previous such chain. Exits go
// from the innermost outward, enters from the outermost inward, and objects in both chains hear
// nothing. Moving from A > B > C to A > D sends exit to C and B, then enter to D.
void UiSystem::Hover(GameObject* hit, PointerEventData& data) {
    std::vector<ObjectRef> chain;
    for (GameObject* o = hit; o; o = o->Parent()) chain.emplace_back(o);
    data.hovered = ObjectRef(hit);
    auto contains = [](const std::vector<ObjectRef>& list, const ObjectRef& o) {
        return std::find(list.begin(), list.end(), o) != list.end();
    };
    const std::vector<ObjectRef> before = _hovered;
    _hovered = chain;
    for (const ObjectRef& o : before)
        if (o && !contains(chain, o)) Send<IPointerExitHandler>(o.Get(), [&](auto& h) { h.OnPointerExit(data); });
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (*it && !contains(before, *it)) Send<IPointerEnterHandler>(it->Get(), [&](auto& h) { h.OnPointerEnter(data); });
}

// Handles one event using the rectangles of the last layout. `data` refers to the press's own
// record, so what handlers write there lasts until the release; with no press active it starts out
// blank.
void UiSystem::Pointer(const PointerEvent& event) {
    GameObject* hit = HitTest(event.position);
    PointerEventData& data = _press.data;
    if (!_press.active) data = PointerEventData{};
    data.delta = event.position - data.position;
    data.position = event.position;
    data.touch = event.touch;
    bool taken = hit != nullptr;
    switch (event.phase) {
        case PointerPhase::Down: {
            Hover(hit, data);
            const PointerEventData fresh = data;  // `data` is the press's own, reset here
            _press = PressState{};
            _press.data = fresh;
            _press.data.pressPosition = event.position;
            _press.data.delta = {};
            _worldPress = !hit;
            if (!hit) break;
            _press.active = true;
            _press.onUi = true;
            _press.data.eligibleForClick = true;
            // The three targets are searched separately and may be different objects: for a button
            // inside a scroll view, the button gets the down and the click while the view gets the
            // drag.
            _press.downTarget = ObjectRef(FindHandler<IPointerDownHandler>(hit));
            _press.clickTarget = ObjectRef(FindHandler<IPointerClickHandler>(hit));
            _press.dragTarget = ObjectRef(FindHandler<IDragHandlers>(hit));
            // SwipeArea::OnEndDrag compares this with its own object to leave a press on a button
            // inside it alone.
            _press.data.pressed = _press.clickTarget ? _press.clickTarget : _press.downTarget;
            Send<IPointerDownHandler>(_press.downTarget.Get(), [&](auto& h) { h.OnPointerDown(_press.data); });
            Send<IDragHandlers>(_press.dragTarget.Get(),
                                [&](auto& h) { h.OnInitializePotentialDrag(_press.data); });
            break;
        }
        case PointerPhase::Move: {
            Hover(hit, data);
            if (_worldPress) taken = false;  // a press that began on the world stays the world's
            if (!_press.active) break;
            taken = true;
            // Measured from where the press began, not from the last event, so a slow movement
            // adds up to a drag as well.
            if (!_press.dragging && _press.dragTarget &&
                Vector2::Distance(event.position, data.pressPosition) >= dragThreshold) {
                _press.dragging = true;
                // The press gives way to the drag: it ends here and will not click.
                if (_press.downTarget != _press.dragTarget)
                    Send<IPointerUpHandler>(_press.downTarget.Get(), [&](auto& h) { h.OnPointerUp(data); });
                if (_press.clickTarget != _press.dragTarget) {
                    // Clearing the targets keeps the release from sending an up or a click to
                    // them: a press on a button that moves past dragThreshold scrolls the view and
                    // does not click. data.pressed stays as it was for the drag's handlers to
                    // read.
                    data.eligibleForClick = false;
                    _press.downTarget.Reset();
                    _press.clickTarget.Reset();
                }
                Send<IDragHandlers>(_press.dragTarget.Get(), [&](auto& h) { h.OnBeginDrag(data); });
            }
            // The move that starts a drag gets here too, so OnBeginDrag is followed at once by a
            // first OnDrag.
            if (_press.dragging) Send<IDragHandlers>(_press.dragTarget.Get(), [&](auto& h) { h.OnDrag(data); });
            break;
        }
        case PointerPhase::Up: {
            Hover(hit, data);
            if (_worldPress) taken = false;
            _worldPress = false;
            if (!_press.active) break;
            taken = true;
            Send<IPointerUpHandler>(_press.downTarget.Get(), [&](auto& h) { h.OnPointerUp(data); });
            // The click handler is looked up again from the object under the release and must be
            // the one found at the press. Sliding off a button before letting go cancels the
            // click; sliding off and back without a drag does not.
            if (data.eligibleForClick && _press.clickTarget &&
                ObjectRef(FindHandler<IPointerClickHandler>(hit)) == _press.clickTarget)
                Send<IPointerClickHandler>(_press.clickTarget.Get(), [&](auto& h) { h.OnPointerClick(data); });
            if (_press.dragging) Send<IDragHandlers>(_press.dragTarget.Get(), [&](auto& h) { h.OnEndDrag(data); });
            // Cleared after the handlers have run, since `data` is part of it. The exit handlers
            // called below therefore see a blank record.
            _press = PressState{};
            if (event.touch) Hover(nullptr, data);  // a lifted finger hovers over nothing
            break;
        }
    }
    // A world press released over a button still goes to the world, so a swipe tracker there sees
    // its Up; a UI press released over the world stays with the UI. Movement over a graphic with
    // no press counts as taken.
    if (taken)
        _pointerTaken = true;
    else
        _worldEvents.push_back(event);
}

std::vector<Button*> UiSystem::PressableButtons() const {
    std::vector<Button*> out;
    for (const auto& b : _buttons)
        if (Button* button = b.Get(); button && button->IsInteractable()) out.push_back(button);
    return out;
}

// Takes the focus mark off the old button before setting the new one, and refreshes the look of
// both. Null just clears the focus.
void UiSystem::SetFocus(Button* button) {
    if (Button* old = _focus.Get()) {
        old->_focused = false;
        old->ApplyLook();
    }
    _focus = Handle<Button>(button);
    if (button) {
        button->_focused = true;
        button->ApplyLook();
    }
}

// A click without a pointer, for the keys: it goes to the button's own object and sends no down or
// up.
void UiSystem::Click(Button& button) {
    PointerEventData data;
    data.eligibleForClick = true;
    data.pressed = ObjectRef(&button.Object());
    Send<IPointerClickHandler>(&button.Object(), [&](auto& h) { h.OnPointerClick(data); });
}

void UiSystem::Keys() {
    if (Input::GetKeyDown(Key::Tab)) {
        const std::vector<Button*> list = PressableButtons();
        if (!list.empty()) {
            auto it = std::find(list.begin(), list.end(), _focus.Get());
            // With buttons A, B and C, Tab goes from no focus to A, then B, C and back to A. A
            // focused button that can no longer be pressed is not in the list, which also leads to
            // the first.
            SetFocus(it == list.end() || it + 1 == list.end() ? list.front() : *(it + 1));
        }
    }
    if (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space)) {
        if (Button* focused = _focus.Get(); focused && focused->IsInteractable()) Click(*focused);
    }
    if (Input::GetKeyDown(Key::Escape)) {
        // Searched from the last one laid out, so a dialog in front closes before what is behind
        // it; stopping at the first match closes one per key press.
        for (auto it = _buttons.rbegin(); it != _buttons.rend(); ++it)
            if (Button* b = it->Get(); b && b->cancel && b->IsInteractable()) {
                Click(*b);
                break;
            }
    }
}

void UiSystem::RouteInput() {
    // The world's events last until the next call, so components that read them must do so in
    // between.
    _worldEvents.clear();
    _pointerTaken = false;
    Layout();
    for (const PointerEvent& event : Input::PointerEvents()) Pointer(event);
    // A click handled above may have disabled or hidden the focused button, so the focus is
    // dropped before the keys are read.
    if (Button* f = _focus.Get(); f && !f->IsInteractable()) SetFocus(nullptr);
    Keys();
}

void UiSystem::Build(DrawList& out) {
    // Laid out again because code run since RouteInput may have moved, added or removed elements.
    Layout();
    const TextMetrics& metrics = Metrics();
    // The focused button gets a ring, drawn over it, so keys can be followed.
    Rect ring;
    CanvasClip ringClip;
    if (Button* f = _focus.Get(); f && f->IsInteractable())
        if (const auto* rt = f->GetComponent<RectTransform>(); rt && rt->LaidOut()) {
            ring = rt->WorldRect();
            ringClip = {rt->Clip().x, rt->Clip().y, rt->Clip().width, rt->Clip().height};
        }
    for (const auto& handle : _graphics) {
        Graphic* g = handle.Get();
        if (!g || !g->IsActiveAndEnabled()) continue;
        const auto* rt = g->GetComponent<RectTransform>();
        if (!rt || !rt->LaidOut()) continue;
        const Rect rect = rt->WorldRect();
        const Rect clip = rt->Clip();
        // The rectangle is upright, so for a rotated graphic it does not show whether a corner
        // reaches into the clip; those are passed on.
        if (Rect::Intersect(rect, clip).Empty() && g->_rotation == 0.0f) continue;
        const Color tint = Multiply(g->color, g->stateTint, g->_groupAlpha);
        // Nothing is drawn at zero alpha, yet HitTest does not look at alpha, so an invisible
        // raycast target still takes presses.
        if (tint.a <= 0.0f) continue;
        CanvasItem item;
        item.tint = tint;
        item.clip = {clip.x, clip.y, clip.width, clip.height};
        item.rotation = g->_rotation;
        if (auto* image = dynamic_cast<Image*>(g)) {
            item.image = image->stateImage.empty() ? image->image : image->stateImage;
            item.position = {rect.x, rect.y};
            item.size = {rect.width, rect.height};
            // The border is given in unscaled units, so it follows the element's scale as the
            // rectangle does.
            if (image->type == Image::Type::Sliced)
                for (int i = 0; i < 4; ++i) item.border[i] = image->border[i] * rt->WorldScale();
            out.canvas.push_back(std::move(item));
        } else if (auto* label = dynamic_cast<Label*>(g)) {
            if (label->text.empty()) continue;
            const float size = label->fontSize * rt->WorldScale();
            // Skips text too small to read; the negated form also catches a NaN size.
            if (!(size > 0.5f)) continue;
            // Both the font size and the rectangle's width are already scaled here, so they can be
            // compared directly.
            const std::vector<TextLine> lines = BreakLines(label->text, size, rect.width, label->wrap, metrics);
            const float lineHeight = metrics.LineHeight(size) * label->lineSpacing;
            const float total = lineHeight * float(lines.size());
            float y = rect.y;
            // Three lines of 25 in a box 100 high start 12.5 down. Text taller than the box gives
            // a negative offset and spills evenly over top and bottom.
            if (label->vertical == Label::Vertical::Middle) y += (rect.height - total) * 0.5f;
            if (label->vertical == Label::Vertical::Bottom) y += rect.height - total;
            for (const TextLine& line : lines) {
                CanvasItem t = item;
                float x = rect.x;
                if (label->horizontal == Label::Horizontal::Center) x += (rect.width - line.width) * 0.5f;
                if (label->horizontal == Label::Horizontal::Right) x += rect.width - line.width;
                t.text = line.text;
                t.fontSize = size;
                t.position = {x, y};
                t.size = {line.width, lineHeight};
                // Moves on for an empty line as well, so a blank row keeps its height though no
                // item is added for it.
                y += lineHeight;
                if (!t.text.empty()) out.canvas.push_back(std::move(t));
            }
        }
    }
    if (!ring.Empty()) {
        const float w = focusRingWidth;
        // Four strips just outside the button. Top and bottom reach over the corners and the sides
        // do not, so a translucent colour is not laid on twice. Around a 100 x 40 button at (10,
        // 10) with width 4, the top strip is 108 x 4 at (6, 6).
        const Rect edges[4] = {{ring.x - w, ring.y - w, ring.width + 2 * w, w},
                               {ring.x - w, ring.Bottom(), ring.width + 2 * w, w},
                               {ring.x - w, ring.y, w, ring.height},
                               {ring.Right(), ring.y, w, ring.height}};
        for (const Rect& e : edges) {
            CanvasItem edge;
            edge.position = {e.x, e.y};
            edge.size = {e.width, e.height};
            edge.tint = focusRingColor;
            // The ring shares the button's clip, so inside a mask it is cut off along with the
            // button.
            edge.clip = ringClip;
            out.canvas.push_back(std::move(edge));
        }
    }
}

}  // namespace engine::ui
