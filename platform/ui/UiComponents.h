#pragma once
// Registers the UI's component types with the template registry:
// RectTransform, Canvas, CanvasGroup, RectMask, LayoutGroup, Image, Label,
// Button, ScrollRect, Animator. RegisterEngineComponents calls it.
namespace engine {
class FieldReader;
}

namespace engine::ui {
class ScrollRect;
void RegisterUiComponents();
// The scroll view's fields, for types derived from it.
void BindScrollRect(ScrollRect& scroll, FieldReader& reader);
}  // namespace engine::ui
