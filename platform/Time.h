#pragma once
// The scene's clock: game time (scaled by the time scale), unscaled time,
// the last frame's delta and the frame count.
//
// Frame n (counting from 1) is the n-th call of Scene::Frame. Its clock reads
// the time at the end of that step: at a fixed 1/60 s step, Now() is n/60
// during frame n. Game time is kept in double so that sums of 1/60 stay exact
// enough; timed waits and tweens compare it in whole microseconds
// (TimeMicros), so 6 steps of 1/60 s are exactly 0.1 s.
#include <cstdint>

namespace engine {

class Time {
public:
    // Game time in seconds since the scene was made (scaled).
    double Now() const { return _now; }
    // Wall-clock time of the frame loop in seconds (not scaled, not clamped
    // by anything but the driver).
    double UnscaledNow() const { return _unscaledNow; }
    // Scaled and unscaled duration of the current frame.
    float DeltaTime() const { return _delta; }
    float UnscaledDeltaTime() const { return _unscaledDelta; }
    // Frames run so far; during frame n this is n.
    std::uint64_t FrameCount() const { return _frame; }

    // The global time scale: 1 normal, 0 freezes game time (timed waits and
    // tweens stand still; one-frame waits still resume). Negative values are
    // taken as 0. A change applies from the next frame on.
    float TimeScale() const { return _scale; }
    void SetTimeScale(float scale) { _scale = scale < 0.0f ? 0.0f : scale; }

    // Game time rounded to whole microseconds, the unit of every wait.
    std::int64_t NowMicros() const { return ToMicros(_now); }
    static std::int64_t ToMicros(double seconds);

    // Engine use: the scene advances the clock at the start of each frame.
    void Advance(double unscaledDelta);

private:
    double _now = 0.0;
    double _unscaledNow = 0.0;
    float _delta = 0.0f;
    float _unscaledDelta = 0.0f;
    float _scale = 1.0f;
    std::uint64_t _frame = 0;
};

}  // namespace engine
