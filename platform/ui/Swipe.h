#pragma once
// Swipes: a press that travels far enough along one axis before it is let go.
// A press that stays near where it began is a tap, not a swipe; one whose two
// axes are too alike (a diagonal) is neither. Positions are canvas pixels
// (1080 x 1920, y down), so a swipe is as long on every screen.
//
// Two ways in: SwipeArea, on a UI element (a Graphic that takes pointers),
// takes the drags that begin on it (buttons drawn over it keep their own
// presses); WorldSwipes takes the presses that begin where no UI element takes
// pointers (the world's, UiSystem::WorldPointerEvents), to their release.
#include <functional>
#include <optional>

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/ui/PointerEvents.h"

namespace engine::ui {

struct SwipeRule {
    // The least travel along the main axis, in canvas pixels.
    float minDistance = 90.0f;
    // The main axis must be at least this many times the other.
    float axisRatio = 1.5f;

    // The direction of a press from `from` released at `to`, or none (a tap, a diagonal).
    std::optional<Direction> Classify(Vector2 from, Vector2 to) const;
};

// Follows the presses of one pointer through its events and answers the
// swipe when a press ends.
class SwipeTracker {
public:
    SwipeRule rule;
    std::optional<Direction> Feed(const PointerEvent& event);
    bool Pressed() const { return _pressed; }

private:
    bool _pressed = false;
    Vector2 _from;
};

// A UI element whose drags are swipes: onSwipe hears each one when it is let go.
class SwipeArea : public Component, public IDragHandlers {
public:
    SwipeRule rule;
    std::function<void(Direction)> onSwipe;

    void OnInitializePotentialDrag(PointerEventData&) override {}
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData& event) override;
};

// Swipes on the world: each frame, the pointer events the UI did not take.
class WorldSwipes : public Component {
public:
    SwipeTracker tracker;
    std::function<void(Direction)> onSwipe;

protected:
    void Update() override;
};

}  // namespace engine::ui
