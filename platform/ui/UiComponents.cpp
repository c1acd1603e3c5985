/*
 * Tells the component registry, by type name, how to fill each UI component from the fields of a
 * template. Each binder gets the component and a FieldReader and copies fields into members; where
 * a field may take several shapes, the binder looks at the raw JSON itself and reports a wrong
 * shape through Fail. RegisterUiComponents has to run before templates that use these names are
 * built.
 */
#include "platform/ui/UiComponents.h"

#include <nlohmann/json.hpp>

#include "platform/Template.h"
#include "platform/ui/Animator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Swipe.h"
#include "platform/ui/Widgets.h"

namespace engine::ui {

namespace {
bool Read2(FieldReader& r, const char* name, Vector2& out) {
    // Borrows the reader's Vector3 form with z held at 0. `out` changes only when the read
    // succeeds, so a component's default stays in place otherwise.
    Vector3 v{out.x, out.y, 0};
    if (!r.Read(name, v)) return false;
    out = {v.x, v.y};
    return true;
}

// The fields Image and Label have in common through Graphic; both binders call it before reading
// their own.
void ReadGraphic(Graphic& g, FieldReader& r) {
    r.Read("color", g.color);
    r.Read("raycastTarget", g.raycastTarget);
}
}  // namespace

void BindScrollRect(ScrollRect& s, FieldReader& r) {
    r.ReadComponent<RectTransform>("content", s.content);
    r.ReadComponent<RectTransform>("viewport", s.viewport);
    r.Read("horizontal", s.horizontal);
    r.Read("vertical", s.vertical);
    r.Read("inertia", s.inertia);
    r.Read("decelerationRate", s.decelerationRate);
    r.Read("pageSnap", s.pageSnap);
    r.Read("snapSeconds", s.snapSeconds);
    r.Read("flickSpeed", s.flickSpeed);
}

void RegisterUiComponents() {
    ComponentRegistry::Register<RectTransform>("RectTransform", [](RectTransform& t, FieldReader& r) {
        // Read ahead of the separate fields, so anchors, a pivot or a size written beside
        // "stretch" have the last word. A plain false is accepted and does nothing.
        if (const auto* s = r.Raw("stretch")) {
            if (s->is_boolean() && s->get<bool>())
                t.Stretch();
            else if (s->is_number())
                t.Stretch(s->get<float>());
            else if (!s->is_boolean())
                r.Fail("stretch", "must be true or an inset in canvas pixels");
        }
        Read2(r, "anchorMin", t.anchorMin);
        Read2(r, "anchorMax", t.anchorMax);
        Vector2 anchor;
        // A shorthand that pins a point of the object to the same point of its parent: (1, 0) puts
        // the top right corner on the parent's top right corner. It replaces anchorMin and
        // anchorMax read above, while a "pivot" read below can still differ.
        if (Read2(r, "anchor", anchor)) t.anchorMin = t.anchorMax = t.pivot = anchor;
        Read2(r, "pivot", t.pivot);
        Read2(r, "anchoredPosition", t.anchoredPosition);
        Read2(r, "size", t.sizeDelta);
    });
    ComponentRegistry::Register<Canvas>("Canvas", [](Canvas& c, FieldReader& r) { r.Read("sortingOrder", c.sortingOrder); });
    // These act on the object itself and on what lies under it: UiSystem::Walk multiplies the
    // alphas down the tree, and a false flag in an outer group cannot be turned back on by an
    // inner one.
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup", [](CanvasGroup& g, FieldReader& r) {
        r.Read("alpha", g.alpha);
        r.Read("interactable", g.interactable);
        r.Read("blocksRaycasts", g.blocksRaycasts);
    });
    ComponentRegistry::Register<RectMask>("RectMask");
    // With fitContent, layout overwrites the group's own size along its axis, so a "size" from the
    // template does not last there. childFillsParentWidth has an effect only in a horizontal
    // group.
    ComponentRegistry::Register<LayoutGroup>("LayoutGroup", [](LayoutGroup& g, FieldReader& r) {
        r.Read("horizontal", g.horizontal);
        r.Read("spacing", g.spacing);
        r.Read("padding", g.padding);
        r.Read("fitContent", g.fitContent);
        r.Read("childFillsParentWidth", g.childFillsParentWidth);
    });
    ComponentRegistry::Register<Image>("Image", [](Image& i, FieldReader& r) {
        static constexpr std::pair<const char*, Image::Type> kTypes[] = {{"Simple", Image::Type::Simple},
                                                                         {"Sliced", Image::Type::Sliced}};
        ReadGraphic(i, r);
        r.Read("image", i.image);
        r.ReadEnum<Image::Type>("imageType", i.type, kTypes);
        float all = 0;
        if (r.Has("border")) {
            // One number sets the four edges alike, so 12 means [12, 12, 12, 12]. Another shape is
            // reported and leaves the border as it was.
            if (const auto* b = r.Raw("border"); b && b->is_number()) {
                all = b->get<float>();
                for (float& e : i.border) e = all;
            } else if (b && b->is_array() && b->size() == 4 && b->at(0).is_number() && b->at(1).is_number() &&
                       b->at(2).is_number() && b->at(3).is_number()) {
                for (int k = 0; k < 4; ++k) i.border[k] = b->at(std::size_t(k)).get<float>();
            } else {
                r.Fail("border", "must be a number or [left, top, right, bottom]");
            }
        }
    });
    ComponentRegistry::Register<Label>("Label", [](Label& l, FieldReader& r) {
        static constexpr std::pair<const char*, Label::Horizontal> kH[] = {
            {"Left", Label::Horizontal::Left}, {"Center", Label::Horizontal::Center}, {"Right", Label::Horizontal::Right}};
        static constexpr std::pair<const char*, Label::Vertical> kV[] = {
            {"Top", Label::Vertical::Top}, {"Middle", Label::Vertical::Middle}, {"Bottom", Label::Vertical::Bottom}};
        ReadGraphic(l, r);
        r.Read("text", l.text);
        r.Read("fontSize", l.fontSize);
        r.ReadEnum<Label::Horizontal>("horizontal", l.horizontal, kH);
        r.ReadEnum<Label::Vertical>("vertical", l.vertical, kV);
        r.Read("wrap", l.wrap);
        r.Read("lineSpacing", l.lineSpacing);
    });
    ComponentRegistry::Register<Button>("Button", [](Button& b, FieldReader& r) {
        r.Read("interactable", b.interactable);
        // Marks the button that Escape presses; among several that can be pressed, the one laid
        // out last gets the key.
        r.Read("cancel", b.cancel);
        r.ReadComponent<Graphic>("targetGraphic", b.targetGraphic);
        r.Read("normalColor", b.normalColor);
        r.Read("highlightedColor", b.highlightedColor);
        r.Read("pressedColor", b.pressedColor);
        r.Read("disabledColor", b.disabledColor);
        r.Read("highlightedImage", b.highlightedImage);
        r.Read("pressedImage", b.pressedImage);
        r.Read("disabledImage", b.disabledImage);
    });
    ComponentRegistry::Register<ScrollRect>("ScrollRect", BindScrollRect);
    // The fields land in the area's rule. The onSwipe callback is not read here and is left for
    // code to set; without it a swipe is dropped.
    ComponentRegistry::Register<SwipeArea>("SwipeArea", [](SwipeArea& s, FieldReader& r) {
        r.Read("minDistance", s.rule.minDistance);
        r.Read("axisRatio", s.rule.axisRatio);
    });
    ComponentRegistry::Register<Animator>("Animator", [](Animator& a, FieldReader& r) {
        r.Read("unscaledTime", a.unscaledTime);
        // A string names a resource to load and an object is the controller itself, written in
        // place. Without the field no controller is loaded here.
        if (const auto* c = r.Raw("controller")) {
            if (c->is_string()) {
                if (!a.LoadResource(c->get<std::string>())) r.Fail("controller", "could not be read");
            } else if (c->is_object()) {
                if (!a.Load(*c, r.Origin())) r.Fail("controller", "is not a valid controller");
            } else {
                r.Fail("controller", "must name a controller resource or hold one");
            }
        }
    });
}

}  // namespace engine::ui
