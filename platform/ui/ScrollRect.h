#pragma once
// A scroll view: its content (a RectTransform inside the viewport) follows
// drags along the allowed axes, keeps moving with inertia after a release and
// slows down by decelerationRate each second, and is held so that it always
// covers the viewport (clamped at both ends; content smaller than the viewport
// stays at its start). The viewport should carry a RectMask, which clips the
// content to it. With pageSnap, a release settles on the nearest whole page
// (pages as wide, or as high, as the viewport), or on the next one in the
// direction of a quick flick.
//
// Motion runs in real (unscaled) time, so a UI keeps scrolling while the game
// is paused. The four drag handlers are virtual: a nested scroll view hands
// drags on to the one around it (KESInnerScrollRect).
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

class ScrollRect : public Component, public IDragHandlers {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // empty: this object's own
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // the share of speed left after a second
    bool pageSnap = false;
    float snapSeconds = 0.25f;
    float flickSpeed = 600.0f;  // canvas pixels a second: a faster release goes a page on

    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

    bool Dragging() const { return _dragging; }
    Vector2 Velocity() const { return _velocity; }
    void StopMovement();
    // How far the content has scrolled from its start, in canvas pixels (positive).
    Vector2 ScrollOffset() const;
    // The largest offset the content can scroll to.
    Vector2 MaxScrollOffset() const;
    // Moves the content to that offset (clamped).
    void SetScrollOffset(Vector2 offset);
    // The page showing (pageSnap), counted from 0.
    int CurrentPage() const;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    RectTransform* View() const;
    Vector2 Clamped(Vector2 offset) const;
    void SnapToPage(int page);
    bool _dragging = false;
    Vector2 _pointerStart;
    Vector2 _offsetStart;
    Vector2 _lastOffset;
    Vector2 _velocity;
    double _lastDragTime = 0.0;
    bool _snapping = false;
    Vector2 _snapFrom, _snapTo;
    double _snapStart = 0.0;
};

}  // namespace engine::ui
