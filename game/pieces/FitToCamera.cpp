/*
 * Centres the object on the main camera at z = 0 and scales it to the view's height on every late
 * update.
 */
#include "game/pieces/FitToCamera.h"

#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scene.h"

void FitToCamera::LateUpdate() {
    const engine::Camera* camera = Object().GetScene().MainCamera();
    if (!camera || HeightAtScaleOne <= 0.0f) return;
    const engine::Vector3 at = camera->Object().Position();
    Object().SetPosition({at.x, at.y, 0.0f});
    // orthographicSize is half the view's height: 7.5 with HeightAtScaleOne 15 gives scale 1.
    const float scale = 2.0f * camera->orthographicSize / HeightAtScaleOne;
    Object().SetLocalScale({scale, scale, 1.0f});
}
