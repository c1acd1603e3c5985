/*
 * Turns the start and release points of a press into one of four directions, or none. SwipeArea
 * does so when a UI drag ends; WorldSwipes feeds its tracker the frame's world events, and the
 * tracker keeps the press point from one frame to the next.
 */
#include "platform/ui/Swipe.h"

#include <algorithm>
#include <cmath>

#include "platform/Scene.h"
#include "platform/ui/UiSystem.h"

namespace engine::ui {

std::optional<Direction> SwipeRule::Classify(Vector2 from, Vector2 to) const {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float ax = std::fabs(dx);
    const float ay = std::fabs(dy);
    if (std::max(ax, ay) < minDistance) return std::nullopt;
    // With the default ratio of 1.5, a travel of (120, 70) is Right, since 120 >= 105. A travel of
    // (120, 100) fails both tests, 120 < 150 and 100 < 180, and gives none.
    if (ax >= ay * axisRatio) return dx > 0 ? Direction::Right : Direction::Left;
    if (ay >= ax * axisRatio) return dy > 0 ? Direction::Down : Direction::Up;
    return std::nullopt;
}

std::optional<Direction> SwipeTracker::Feed(const PointerEvent& event) {
    switch (event.phase) {
        case PointerPhase::Down:
            _pressed = true;
            _from = event.position;
            return std::nullopt;
        case PointerPhase::Move:
            return std::nullopt;
        case PointerPhase::Up:
            // A release whose Down was not fed to this tracker has no start point to measure from.
            if (!_pressed) return std::nullopt;
            _pressed = false;
            return rule.Classify(_from, event.position);
    }
    return std::nullopt;
}

void SwipeArea::OnEndDrag(PointerEventData& event) {
    // A press that went to something else under the area (a button in it) stays that one's.
    if (const GameObject* pressed = event.pressed.Get(); pressed && pressed != &Object()) return;
    if (auto direction = rule.Classify(event.pressPosition, event.position); direction && onSwipe) onSwipe(*direction);
}

void WorldSwipes::Update() {
    for (const PointerEvent& event : GetScene().Ui().WorldPointerEvents())
        if (auto direction = tracker.Feed(event); direction && onSwipe) onSwipe(*direction);
}

}  // namespace engine::ui
