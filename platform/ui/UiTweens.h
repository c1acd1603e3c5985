#pragma once
// Tweens of the UI's values: a graphic's colour or alpha, a canvas group's
// alpha, a rectangle's anchored position. They are ordinary tweens of the
// scene (Tween.h): chain SetUnscaled() to run them while the game is paused.
#include "platform/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace engine::ui {

inline TweenHandle TweenColour(Tweens& tweens, Graphic& graphic, Color to, float seconds) {
    Handle<Graphic> g(&graphic);
    return tweens.Colour(graphic.Object(), graphic.color, to, seconds, [g](Color c) {
        if (Graphic* target = g.Get()) target->color = c;
    });
}

inline TweenHandle TweenAlpha(Tweens& tweens, Graphic& graphic, float to, float seconds) {
    Handle<Graphic> g(&graphic);
    return tweens.Float(
        graphic.Object(), graphic.color.a, to, seconds,
        [g](float a) {
            if (Graphic* target = g.Get()) target->color.a = a;
        },
        TweenValue::Colour);  // the graphic's colour: a colour tween of it overlaps this one
}

inline TweenHandle TweenAlpha(Tweens& tweens, CanvasGroup& group, float to, float seconds) {
    Handle<CanvasGroup> g(&group);
    return tweens.Float(
        group.Object(), group.alpha, to, seconds,
        [g](float a) {
            if (CanvasGroup* target = g.Get()) target->alpha = a;
        },
        TweenValue::Alpha);
}

inline TweenHandle TweenAnchoredPosition(Tweens& tweens, RectTransform& rect, Vector2 to, float seconds) {
    Handle<RectTransform> r(&rect);
    const Vector2 from = rect.anchoredPosition;
    return tweens.Float(rect.Object(), 0.0f, 1.0f, seconds, [r, from, to](float t) {
        if (RectTransform* target = r.Get()) target->anchoredPosition = Vector2::Lerp(from, to, t);
    });
}

}  // namespace engine::ui
