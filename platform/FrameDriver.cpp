/*
 * Both drivers decide how long a frame lasts and hand that to Scene::Frame; one uses a constant
 * step, the other clamped clock time.
 */
#include "platform/FrameDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/Scene.h"

namespace engine {

int FixedStepDriver::FramesFor(double seconds, double step) {
    if (!(seconds > 0.0)) return 0;
    // The small tolerance absorbs rounding in the division: a quotient a hair above 30 stays 30
    // frames, while 30.6 becomes 31.
    return int(std::ceil(seconds / step - 1e-6));
}

void FixedStepDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        _scene.Frame(_step);
        ++_frames;
    }
}

int FixedStepDriver::StepSeconds(double seconds) {
    const int n = FramesFor(seconds, _step);
    Step(n);
    return n;
}

bool FixedStepDriver::StepUntil(const std::function<bool()>& done, double maxSeconds) {
    const int limit = FramesFor(maxSeconds, _step);
    // `done` is also checked after the last allowed frame; a limit of 0 checks once and steps
    // nothing.
    for (int i = 0;; ++i) {
        if (done()) return true;
        if (i >= limit) return false;
        Step();
    }
}

double RealTimeDriver::Tick(double measuredDelta) {
    double d = measuredDelta;
    if (!(d >= 0.0)) d = 0.0;  // negative or NaN
    d = std::min(d, _maxDelta);
    _scene.Frame(d);
    return d;
}

double RealTimeDriver::Tick(double measuredDelta, double slept) {
    double d = measuredDelta;
    if (!(d >= 0.0)) d = 0.0;
    // With maxDelta 0.1 and 0.5 slept, a measured 2.0 is cut to 0.6. A negative `slept` does not
    // lower the cap.
    d = std::min(d, _maxDelta + std::max(0.0, slept));
    _scene.Frame(d);
    return d;
}

double RealTimeDriver::TickAfterSleep(double slept) {
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    // A negative _lastNanos means no earlier call; Tick() shares this timestamp.
    const double measured = _lastNanos < 0 ? 1.0 / 60.0 : double(now - _lastNanos) * 1e-9;
    _lastNanos = now;
    return Tick(measured, slept);
}

double RealTimeDriver::Tick() {
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    const double measured = _lastNanos < 0 ? 1.0 / 60.0 : double(now - _lastNanos) * 1e-9;
    _lastNanos = now;
    return Tick(measured);
}

}  // namespace engine
