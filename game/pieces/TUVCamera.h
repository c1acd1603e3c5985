#pragma once
// Frames a level's board: centres the camera on the level's columns and zooms
// so that the level's width fits the screen. The height stays fixed at the
// middle of the board.
#include "game/core/GridModel.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Render.h"

class TUVCamera : public engine::Component {
public:
    // The camera fitter of the game scene, set when it is created.
    static inline TUVCamera* Instance = nullptr;

    // An orthographic camera, on this object or a child of it.
    engine::Handle<engine::Camera> MyCamera;

    // Fits the camera to a level whose objects span the cells from
    // minCoordinates to maxCoordinates: logs "Min wx wy" and "Max wx wy" (world
    // positions), moves this object at once to the middle of the outer
    // columns at (.., 0, -10), and tweens MyCamera's size to
    // (right - left + 7) x 1080 / screen width over 1 s. Only x frames.
    void SetCamera(::Coordinates minCoordinates, ::Coordinates maxCoordinates);
    // Places this object at once at ((RangeL - RangeR) / 12, 0, -10); the size
    // is not changed.
    void SetCamera(int RangeL, int RangeR);

protected:
    void Awake() override;
    void OnDestroy() override;
};
