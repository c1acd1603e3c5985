#pragma once
// A scroll view inside another one (a list on a page of a sideways pager). A
// drag is decided once, on its first step: when it runs along the outer
// view's axis (sideways when the outer view scrolls sideways, else up and
// down; a tie counts as up and down) the whole drag goes to the outer view,
// otherwise this view scrolls. Without an outer view it is a plain scroll view.
#include "platform/Handle.h"
#include "platform/ui/ScrollRect.h"

class KESInnerScrollRect : public engine::ui::ScrollRect {
public:
    engine::Handle<engine::ui::ScrollRect> outerScroll;
    bool sendToOuter = false;
    bool enteringDrag = false;

    void OnInitializePotentialDrag(engine::ui::PointerEventData& event) override;
    void OnBeginDrag(engine::ui::PointerEventData& event) override;
    void OnDrag(engine::ui::PointerEventData& event) override;
    void OnEndDrag(engine::ui::PointerEventData& event) override;

protected:
    void Start() override;
};
