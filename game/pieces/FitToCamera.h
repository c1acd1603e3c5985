#pragma once
// Keeps its object centred on the main camera and scaled so that a picture
// HeightAtScaleOne world units high at scale 1 fills the view's height (the
// view is always 9:16, as the background is). The game scene's background
// carries it.
#include "platform/Component.h"

class FitToCamera : public engine::Component {
public:
    float HeightAtScaleOne = 15.0f;  // a 1080 x 1920 picture at 128 pixels a unit

protected:
    void Start() override { LateUpdate(); }
    void LateUpdate() override;
};
