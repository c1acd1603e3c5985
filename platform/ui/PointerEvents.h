#pragma once
// Pointer events of the UI and the interfaces that receive them. A component
// that implements an interface gets that event when its object is the
// nearest one, from the object under the pointer up through its parents, with
// a component that takes it (every such component on that object gets it).
//
// A press: PointerDown, then InitializePotentialDrag on the nearest object
// that takes drags. Moving the pointer farther than the drag threshold
// begins a drag there (BeginDrag, Drag on every move, EndDrag on release);
// the press then ends (PointerUp) and will not click. A release on the same
// clickable object that was pressed clicks it (PointerClick).
#include "platform/Handle.h"
#include "platform/Math.h"

namespace engine::ui {

struct PointerEventData {
    Vector2 position;       // canvas pixels
    Vector2 pressPosition;  // where the press began
    Vector2 delta;          // since the last event
    int button = 0;         // 0: the primary button (a touch, the left mouse button)
    bool touch = false;
    bool eligibleForClick = false;
    ObjectRef pressed;      // what the press went to
    ObjectRef hovered;      // the object under the pointer
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& event) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& event) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};
// Drags: a scroll view implements all four.
class IDragHandlers {
public:
    virtual ~IDragHandlers() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& event) = 0;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
    virtual void OnDrag(PointerEventData& event) = 0;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};

}  // namespace engine::ui
