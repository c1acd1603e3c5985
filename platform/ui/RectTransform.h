#pragma once
// Rectangles of the UI: where a UI object sits inside its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle (0, 0 its top left, 1, 1
// its bottom right; y down, as the canvas). Equal anchors pin the object to
// one point of the parent (a corner, an edge's middle, the centre) and its
// size is sizeDelta; apart, they stretch it with the parent, sizeDelta then
// adding to (or, negative, taking from) the stretched size. The pivot is the
// point of the object's own rectangle (fractions again) that sits at the
// anchor point plus anchoredPosition, and about which its scale applies.
//
//     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}      fills the parent
//     {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
//      "pivot": [1, 0], "anchoredPosition": [-40, 40], "size": [160, 160]}   the top right corner
//
// The object's local scale (x, y) scales its rectangle about the pivot, and
// everything inside it with it. Rectangles are worked out once a frame by the
// scene's UI (UiSystem::Layout); WorldRect() reads the last result.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/Reference.h"

namespace engine::ui {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta;  // 0, 0: exactly the anchors' rectangle

    // Anchors and sizes for the common cases.
    void Stretch(float inset = 0.0f);  // fills the parent, `inset` canvas pixels in from each edge
    void Pin(Vector2 anchor, Vector2 size, Vector2 position = {});  // anchors and pivot at `anchor`

    // The rectangle of the last layout, in canvas pixels (scales applied).
    const Rect& WorldRect() const { return _rect; }
    // The product of the scales from the canvas down to this object.
    float WorldScale() const { return _scale; }
    // The clip rectangle that cuts this object (the canvas's root when none).
    const Rect& Clip() const { return _clip; }
    // Laid out in the last layout (active, under a canvas).
    bool LaidOut() const { return _laidOut; }
    // The rectangle now: the last layout's, moved by any change of
    // anchoredPosition since (scroll views drag between layouts).
    Rect CurrentRect() const;

private:
    friend class UiSystem;
    friend class ScrollRect;
    Rect _rect;
    Rect _clip;
    float _scale = 1.0f;
    Vector2 _layoutPosition;  // anchoredPosition at the last layout
    float _parentScale = 1.0f;
    bool _laidOut = false;
};

// The root of a screen-space UI tree. Canvases draw after the world, in
// sortingOrder, ties in the scene's order; the root rectangle is the
// screen's (UiSystem::Root).
class Canvas : public Component {
public:
    int sortingOrder = 0;

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Fades and locks a whole subtree: alpha multiplies every graphic inside;
// with interactable off, buttons inside take no clicks; with blocksRaycasts
// off, pointers pass through it to whatever lies below.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Clips what lies inside the object to its rectangle, for drawing and for
// pointers alike (a scroll view's viewport).
class RectMask : public Component {};

// Places the children one after another, top to bottom (or left to right),
// and sizes the object to fit them along that axis.
class LayoutGroup : public Component {
public:
    bool horizontal = false;
    float spacing = 0.0f;
    float padding = 0.0f;
    bool fitContent = true;
    // Horizontal only: every child as wide as this object's parent (pages of a pager).
    bool childFillsParentWidth = false;
};

}  // namespace engine::ui
