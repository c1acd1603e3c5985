/*
 * Shares one drag between this scroll view and the nearest one above it. Both views begin the
 * drag, the first OnDrag ends it for the loser, and later steps go to the winner alone.
 */
#include "framework/KESInnerScrollRect.h"

#include <cmath>

#include "platform/GameObject.h"

using engine::ui::PointerEventData;
using engine::ui::ScrollRect;

void KESInnerScrollRect::Start() {
    ScrollRect::Start();
    outerScroll = {};
    // The walk starts at the parent, so this view never finds itself.
    for (engine::GameObject* o = Object().Parent(); o; o = o->Parent())
        if (auto* outer = o->GetComponent<ScrollRect>()) {
            outerScroll = engine::Handle<ScrollRect>(outer);
            break;
        }
}

void KESInnerScrollRect::OnInitializePotentialDrag(PointerEventData& event) {
    if (ScrollRect* outer = outerScroll.Get()) outer->OnInitializePotentialDrag(event);
    ScrollRect::OnInitializePotentialDrag(event);
}

void KESInnerScrollRect::OnBeginDrag(PointerEventData& event) {
    if (event.button != 0) return;
    enteringDrag = true;
    if (ScrollRect* outer = outerScroll.Get()) outer->OnBeginDrag(event);
    ScrollRect::OnBeginDrag(event);
}

void KESInnerScrollRect::OnDrag(PointerEventData& event) {
    if (event.button != 0) return;
    ScrollRect* outer = outerScroll.Get();
    if (enteringDrag && outer) {
        // Measured from the press, not the last step. With a horizontal outer view, an offset of
        // (30, 10) goes to the outer view and (10, 30) stays here.
        const engine::Vector2 offset = event.position - event.pressPosition;
        const bool sideways = std::fabs(offset.x) > std::fabs(offset.y);
        if (sideways == outer->horizontal) {
            sendToOuter = true;
            ScrollRect::OnEndDrag(event);
        } else if (sendToOuter) {
            ScrollRect::OnEndDrag(event);
        } else {
            outer->OnEndDrag(event);
        }
    }
    enteringDrag = false;
    if (sendToOuter) {
        if (outer) outer->OnDrag(event);
    } else {
        ScrollRect::OnDrag(event);
    }
}

void KESInnerScrollRect::OnEndDrag(PointerEventData& event) {
    if (event.button != 0) return;
    if (sendToOuter) {
        if (ScrollRect* outer = outerScroll.Get()) outer->OnEndDrag(event);
        // Cleared so that the next drag is decided afresh.
        sendToOuter = false;
    }
    ScrollRect::OnEndDrag(event);
}
