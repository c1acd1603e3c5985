#pragma once
// Drivers of the frame loop.
//
// FixedStepDriver, for tests and tools: every frame lasts exactly 1/60 s of
// unscaled time, so timings are exact and repeatable.
//
//     engine::Scene scene;
//     engine::FixedStepDriver driver(scene);
//     driver.Step();                 // one frame
//     driver.Step(6);                // six frames
//     driver.StepSeconds(0.5);       // 30 frames
//     bool won = driver.StepUntil([&] { return worm.isWin; }, 5.0);
//
// RealTimeDriver, for the game: each frame lasts the measured time since the
// last one, clamped to a maximum so that a long stall (a debugger, a
// suspended window) does not leap the game forward.
#include <cstdint>
#include <functional>

namespace engine {

class Scene;

class FixedStepDriver {
public:
    static constexpr double DefaultStep = 1.0 / 60.0;
    explicit FixedStepDriver(Scene& scene, double step = DefaultStep) : _scene(scene), _step(step) {}

    void Step(int frames = 1);
    // Steps whole frames until at least `seconds` of unscaled time have
    // passed (a part frame counts as one). Returns the number of frames.
    int StepSeconds(double seconds);
    // Steps until `done` is true, checking before each frame, for at most
    // `maxSeconds` of unscaled time. Returns whether `done` became true.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds);

    double StepLength() const { return _step; }
    // The whole frames of `step` seconds that StepSeconds steps for `seconds`.
    static int FramesFor(double seconds, double step = DefaultStep);
    std::uint64_t Frames() const { return _frames; }

private:
    Scene& _scene;
    double _step;
    std::uint64_t _frames = 0;
};

class RealTimeDriver {
public:
    static constexpr double DefaultMaxDelta = 0.1;
    explicit RealTimeDriver(Scene& scene, double maxDelta = DefaultMaxDelta) : _scene(scene), _maxDelta(maxDelta) {}

    // Runs one frame of `measuredDelta` seconds, clamped to [0, maxDelta].
    // Returns the duration used.
    double Tick(double measuredDelta);
    // Runs one frame measured from the steady clock since the previous call
    // (the first call counts as one 1/60 s frame). `slept` is how long the
    // loop chose to wait for events since then: that much more than maxDelta
    // is real time the game is owed, not a stall.
    double Tick(double measuredDelta, double slept);
    double Tick();
    double TickAfterSleep(double slept);

private:
    Scene& _scene;
    double _maxDelta;
    std::int64_t _lastNanos = -1;
};

}  // namespace engine
