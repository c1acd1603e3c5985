/*
 * Points the view at a range of board columns: one overload centres and zooms with a tween, the
 * other only moves the object. Instance gives access to the camera that woke last.
 */
#include "game/pieces/TUVCamera.h"

#include <charconv>
#include <string>

#include "game/core/CameraFraming.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Tween.h"

namespace {
// A float in its shortest form: whole numbers carry no decimals ("-8", "0.5").
std::string Number(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end comes from result.ptr.
    return std::string(buffer, result.ptr);
}

std::string WorldText(const Coordinates& cell) {
    // Cell (3, 20) gives "-8 1".
    return Number(float(cell.x - 11)) + " " + Number(float(21 - cell.y));
}
}  // namespace

void TUVCamera::Awake() { Instance = this; }

void TUVCamera::OnDestroy() {
    // A camera that has since taken over Instance must not be cleared by an older one going away.
    if (Instance == this) Instance = nullptr;
}

void TUVCamera::SetCamera(::Coordinates minCoordinates, ::Coordinates maxCoordinates) {
    engine::Log::Info("Min " + WorldText(minCoordinates));
    engine::Log::Info("Max " + WorldText(maxCoordinates));
    const CameraFraming frame = FrameColumns(minCoordinates.x, maxCoordinates.x, engine::Application::ScreenWidth());
    Object().SetPosition({frame.centreX, 0.0f, -10.0f});

    engine::Camera* camera = MyCamera.Get();
    if (!camera) {
        engine::Log::Warning("TUVCamera on '" + Object().Path() + "': MyCamera is not set, the view size stays");
        return;
    }
    GetTweens().OrthographicSize(*camera, frame.orthographicSize, 1.0f);
}

void TUVCamera::SetCamera(int RangeL, int RangeR) {
    // The casts keep fractions: 4 and 10 give x = -0.5.
    Object().SetPosition({float(RangeL - RangeR) / 12.0f, 0.0f, -10.0f});
}
