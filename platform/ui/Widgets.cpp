/*
 * Applies rectangle presets and turns a button's state into the tint and picture of its target
 * graphic. Pointer handlers set the hover and hold flags and refresh the look at once, while
 * LateUpdate refreshes it again to pick up changes that arrive without a pointer event, such as
 * focus or a group's state. A click passes through OnPointerClick to Invoke, which runs the
 * listeners.
 */
#include "platform/ui/Widgets.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

// ---- RectTransform ------------------------------------------------------------

void RectTransform::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {};
    // Twice the inset, since it comes off both sides: an inset of 20 gives -40, split evenly by
    // the centred pivot.
    sizeDelta = {-2 * inset, -2 * inset};
}

void RectTransform::Pin(Vector2 anchor, Vector2 size, Vector2 position) {
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

Rect RectTransform::CurrentRect() const {
    // Adds the movement since the last layout to that layout's rectangle: 10 units at parent scale
    // 2 shift it by 20. A changed size shows only after the next layout.
    const Vector2 moved = (anchoredPosition - _layoutPosition) * _parentScale;
    return {_rect.x + moved.x, _rect.y + moved.y, _rect.width, _rect.height};
}

// ---- Button -----------------------------------------------------------------------

std::uint64_t Button::AddListener(std::function<void()> listener) {
    // An empty listener still uses up an id, and RemoveListener answers false for it.
    const std::uint64_t id = _nextId++;
    if (listener) _listeners.emplace_back(id, std::move(listener));
    return id;
}

bool Button::RemoveListener(std::uint64_t id) {
    const auto before = _listeners.size();
    std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
    return _listeners.size() != before;
}

void Button::RemoveAllListeners() { _listeners.clear(); }

void Button::Invoke() {
    // A listener may add or remove listeners (a screen hiding itself): the
    // ones present at the click are called.
    const auto listeners = _listeners;
    for (const auto& [id, listener] : listeners) listener();
}

bool Button::IsInteractable() const { return interactable && IsActiveAndEnabled() && _groupInteractable; }

Button::Look Button::CurrentLook() const {
    if (!IsInteractable()) return Look::Disabled;
    // Sliding off while held drops the pressed look, and sliding back restores it, because _held
    // lasts until release or disabling.
    if (_held && _hovered) return Look::Pressed;
    if (_hovered || _focused) return Look::Highlighted;
    return Look::Normal;
}

Graphic* Button::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Button::ApplyLook() {
    Graphic* g = Target();
    if (!g) return;
    switch (CurrentLook()) {
        case Look::Normal:
            g->stateTint = normalColor;
            g->stateImage.clear();
            break;
        case Look::Highlighted:
            g->stateTint = highlightedColor;
            g->stateImage = highlightedImage;
            break;
        case Look::Pressed:
            g->stateTint = pressedColor;
            g->stateImage = pressedImage;
            break;
        case Look::Disabled:
            g->stateTint = disabledColor;
            g->stateImage = disabledImage;
            break;
    }
}

void Button::OnPointerEnter(PointerEventData&) {
    _hovered = true;
    ApplyLook();
    if (onPointerEnter) onPointerEnter();
}

void Button::OnPointerExit(PointerEventData&) {
    _hovered = false;
    ApplyLook();
    if (onPointerExit) onPointerExit();
}

void Button::OnPointerDown(PointerEventData& event) {
    if (event.button != 0 || !IsInteractable()) return;
    _held = true;
    ApplyLook();
}

// Unlike a press, a release is taken even when the button is no longer interactable, so _held
// cannot stick.
void Button::OnPointerUp(PointerEventData&) {
    _held = false;
    ApplyLook();
}

void Button::OnPointerClick(PointerEventData& event) {
    if (event.button != 0 || !IsInteractable()) return;
    Invoke();
}

void Button::OnDisable() {
    // Cleared here so that a button enabled again does not come back looking hovered or pressed.
    _held = _hovered = false;
    ApplyLook();
}

}  // namespace engine::ui
