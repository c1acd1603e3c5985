/*
 * Scrolls content by shifting its anchoredPosition under the viewport. The offset is never stored:
 * it is read back from the two current rectangles, so each move shows in the next reading, even
 * between layouts. Drag handlers set the offset from the pointer and build up a velocity; the
 * release hands over to a page snap or to inertia, which LateUpdate advances. Moves go through
 * SetScrollOffset, which clamps them.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace engine::ui {

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::Start() {
    if (!viewport) viewport = Handle<RectTransform>(GetComponent<RectTransform>());
}

// Zero until both rectangles are laid out. The offset grows as the content moves up or left:
// content at y -300 under a viewport at y 0 gives 300.
Vector2 ScrollRect::ScrollOffset() const {
    const RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (!c || !v || !c->LaidOut() || !v->LaidOut()) return {};
    const Rect cr = c->CurrentRect(), vr = v->CurrentRect();
    return {vr.x - cr.x, vr.y - cr.y};
}

Vector2 ScrollRect::MaxScrollOffset() const {
    const RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (!c || !v || !c->LaidOut() || !v->LaidOut()) return {};
    const Rect cr = c->CurrentRect(), vr = v->CurrentRect();
    return {std::max(0.0f, cr.width - vr.width), std::max(0.0f, cr.height - vr.height)};
}

// An axis that may not scroll keeps its present offset, so the move worked out from it is zero
// there.
Vector2 ScrollRect::Clamped(Vector2 o) const {
    const Vector2 max = MaxScrollOffset(), now = ScrollOffset();
    return {horizontal ? std::clamp(o.x, 0.0f, max.x) : now.x, vertical ? std::clamp(o.y, 0.0f, max.y) : now.y};
}

void ScrollRect::SetScrollOffset(Vector2 offset) {
    RectTransform* c = content.Get();
    if (!c || !c->LaidOut()) return;
    const Vector2 delta = Clamped(offset) - ScrollOffset();
    // Offsets are canvas pixels, anchoredPosition is in the parent's scaled units: at a parent
    // scale of 0.5, scrolling 60 pixels on takes 120 off anchoredPosition.
    const float s = c->_parentScale > 0 ? c->_parentScale : 1.0f;
    c->anchoredPosition -= delta / s;
}

void ScrollRect::StopMovement() {
    _velocity = {};
    _snapping = false;
}

int ScrollRect::CurrentPage() const {
    const RectTransform* v = View();
    if (!v || !v->LaidOut()) return 0;
    const Rect vr = v->CurrentRect();
    const Vector2 o = ScrollOffset();
    const float page = horizontal ? vr.width : vr.height;
    return page > 0 ? int(std::lround((horizontal ? o.x : o.y) / page)) : 0;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& event) {
    if (event.button != 0) return;
    StopMovement();
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
    if (event.button != 0) return;
    _dragging = true;
    _snapping = false;
    _pointerStart = event.position;
    _offsetStart = ScrollOffset();
    _lastOffset = _offsetStart;
    _lastDragTime = GetTime().UnscaledNow();
    _velocity = {};
}

void ScrollRect::OnDrag(PointerEventData& event) {
    if (!_dragging || event.button != 0) return;
    const Vector2 moved = event.position - _pointerStart;
    // Measured from the drag's start, not added up move by move, so after overshooting an end the
    // content waits until the pointer comes back to it.
    SetScrollOffset(_offsetStart - Vector2{horizontal ? moved.x : 0.0f, vertical ? moved.y : 0.0f});
    const double now = GetTime().UnscaledNow();
    const double dt = now - _lastDragTime;
    // Moves at the same clock reading are left for the next sample, which avoids dividing by zero
    // and loses no distance.
    if (dt > 0.0) {
        const Vector2 offset = ScrollOffset();
        const Vector2 speed = (offset - _lastOffset) / float(dt);
        // Smooths out jitter: a sample 0.02 s after the last counts for 20%, one after 0.1 s or
        // more replaces the velocity.
        _velocity = Vector2::Lerp(_velocity, speed, std::min(1.0f, float(dt) * 10.0f));
        _lastOffset = offset;
        _lastDragTime = now;
    }
}

void ScrollRect::OnEndDrag(PointerEventData& event) {
    if (!_dragging || event.button != 0) return;
    _dragging = false;
    if (!inertia) _velocity = {};
    if (pageSnap) {
        const RectTransform* v = View();
        const float page = v ? (horizontal ? v->CurrentRect().width : v->CurrentRect().height) : 0.0f;
        if (page > 0) {
            const Vector2 o = ScrollOffset();
            const float at = (horizontal ? o.x : o.y) / page;
            const float speed = horizontal ? _velocity.x : _velocity.y;
            const float start = (horizontal ? _offsetStart.x : _offsetStart.y) / page;
            int target = int(std::lround(at));
            // A flick counts from the page where the drag began, not from where it ended: from
            // 1.4, forward goes to 2 and back to 1.
            if (std::fabs(speed) >= flickSpeed) target = int(speed > 0 ? std::floor(start) + 1 : std::ceil(start) - 1);
            SnapToPage(target);
        }
        // The snap decides where the content rests; leftover speed would set it drifting once the
        // snap is done.
        _velocity = {};
    }
}

void ScrollRect::SnapToPage(int page) {
    const RectTransform* v = View();
    if (!v) return;
    const float size = horizontal ? v->CurrentRect().width : v->CurrentRect().height;
    Vector2 to = ScrollOffset();
    (horizontal ? to.x : to.y) = float(page) * size;
    _snapFrom = ScrollOffset();
    // Clamping here makes a page before the first or past the last settle at the nearest end.
    _snapTo = Clamped(to);
    _snapStart = GetTime().UnscaledNow();
    _snapping = true;
}

void ScrollRect::LateUpdate() {
    const float dt = GetTime().UnscaledDeltaTime();
    if (_snapping) {
        const double t = snapSeconds > 0 ? (GetTime().UnscaledNow() - _snapStart) / snapSeconds : 1.0;
        if (t >= 1.0) {
            SetScrollOffset(_snapTo);
            _snapping = false;
        } else {
            SetScrollOffset(Vector2::Lerp(_snapFrom, _snapTo, Evaluate(Ease::OutQuad, float(t))));
        }
        return;
    }
    if (_dragging) return;
    if (inertia && (_velocity.x != 0.0f || _velocity.y != 0.0f) && dt > 0.0f) {
        // The power of dt makes the slowdown independent of frame rate: at 0.135, 1000 pixels a
        // second falls to 135 after one second, however many frames that took.
        _velocity *= std::pow(decelerationRate, dt);
        if (std::fabs(_velocity.x) < 1.0f) _velocity.x = 0.0f;
        if (std::fabs(_velocity.y) < 1.0f) _velocity.y = 0.0f;
        const Vector2 want = ScrollOffset() + _velocity * dt;
        const Vector2 got = Clamped(want);
        // A clamped axis has hit its end, so its speed is dropped while the other axis glides on.
        if (got.x != want.x) _velocity.x = 0.0f;
        if (got.y != want.y) _velocity.y = 0.0f;
        SetScrollOffset(got);
    } else {
        SetScrollOffset(ScrollOffset());  // content that shrank stays within bounds
    }
}

}  // namespace engine::ui
