#pragma once
// Tweens: a value of a scene object (or a camera) moved to a target over a
// duration in seconds of game time.
//
//     auto& tweens = GetTweens();                       // in a component
//     tweens.Position(Object(), {3, 4, 0}, 0.18f);      // world position
//     tweens.LocalEulerZ(*child, 90.0f, 0.18f)          // the shorter way
//           .OnComplete([] { ... });
//     tweens.OrthographicSize(camera, 17.0f, 1.0f);
//
// The start value is read when the tween is made; the tween then moves from
// it, at game time (a time scale of 0 holds it), and lands exactly on the
// target when the duration is over, in the tweens phase of the first frame at
// or after start + duration (whole microseconds, as routine waits). A
// duration of 0 or less lands in the next tweens phase.
//
// Ease. Out-quad by default: eased = 1 - (1 - t)^2, quick at first and
// settling softly; Ease::Linear and the others can be set per tween.
//
// Overlap. Several tweens may run on one target at once. Each frame they are
// applied in the order they were started, so the later one's value shows.
// When a tween lands, every earlier tween of the same value on the same
// target that is still running ends with it (without its on-complete), so the
// target comes to rest at the target of the tween started last. The values:
// position (world and local position are one value), local scale, rotation
// (world and local Euler z are one value), orthographic size.
//
// A tween whose target has been destroyed ends silently, without its
// on-complete.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace engine {

class GameObject;
class Camera;
class Time;

enum class Ease { OutQuad, Linear, InQuad, InOutQuad };
// The eased fraction for t in [0, 1].
float Evaluate(Ease ease, float t);

// Float tweens (Tweens::Float) never end each other: each drives a value of its own.
enum class TweenValue { Position, LocalScale, Rotation, OrthographicSize, Colour, Alpha, Float, Sequence };

namespace detail {
struct TweenState;
}

// Refers to one tween; reads as inactive once it has landed, been killed or
// lost its target.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<detail::TweenState> state) : _state(std::move(state)) {}

    bool IsActive() const;
    // Ends the tween where it is, without its on-complete.
    void Kill();
    // Called once when the tween lands (not when it is killed or its target
    // is gone). May start other tweens.
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& SetEase(Ease ease);
    // Runs on real (unscaled) time from now on, so it goes on at time scale 0.
    TweenHandle& SetUnscaled(bool unscaled = true);

private:
    std::weak_ptr<detail::TweenState> _state;
};

class Tweens {
public:
    explicit Tweens(const Time& time);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    TweenHandle Position(GameObject& target, Vector3 to, float seconds);
    TweenHandle LocalPosition(GameObject& target, Vector3 to, float seconds);
    TweenHandle LocalScale(GameObject& target, Vector3 to, float seconds);
    // Local Euler z to `degrees`, turning the shorter way (a half turn goes
    // counter-clockwise). The value at rest is `degrees` as given.
    TweenHandle LocalEulerZ(GameObject& target, float degrees, float seconds);
    // The same for the world rotation.
    TweenHandle EulerZ(GameObject& target, float degrees, float seconds);
    TweenHandle OrthographicSize(Camera& camera, float size, float seconds);
    // Any value, written through `set`, on behalf of `owner` (the tween ends
    // silently when the owner is gone). Colour tweens of one owner overlap as
    // the tweens above do; so do Alpha tweens (`channel` Alpha).
    TweenHandle Float(GameObject& owner, float from, float to, float seconds, std::function<void(float)> set,
                      TweenValue channel = TweenValue::Float);
    TweenHandle Colour(GameObject& owner, Color from, Color to, float seconds, std::function<void(Color)> set);

    // A sequence: steps run one after another, each when the one before has
    // ended. A step is a tween (made when its turn comes, so it starts from
    // the value the previous steps left), a wait, or a call. The handle reads
    // as active until the last step has ended; killing it stops the sequence
    // (and the tween of the step in progress). Intervals follow the sequence's
    // clock (SetUnscaled on the handle; tweens of the steps set their own).
    class SequenceBuilder {
    public:
        SequenceBuilder& Append(std::function<TweenHandle()> tween);
        SequenceBuilder& AppendInterval(float seconds);
        SequenceBuilder& AppendCallback(std::function<void()> call);
        TweenHandle Handle() const { return _handle; }

    private:
        friend class Tweens;
        explicit SequenceBuilder(TweenHandle handle, std::shared_ptr<detail::TweenState> state)
            : _handle(handle), _state(std::move(state)) {}
        TweenHandle _handle;
        std::shared_ptr<detail::TweenState> _state;
    };
    SequenceBuilder Sequence(GameObject& owner);

    // Ends every running tween of that object (and, for the object's Camera,
    // its size tweens); with complete, they first jump to their targets and
    // call their on-complete. Returns how many ended.
    int Kill(const GameObject& target, bool complete = false);
    int KillAll();
    // Running tweens, or those of one target.
    std::size_t ActiveCount() const;
    std::size_t ActiveCount(const GameObject& target) const;

    // Engine use: the scene calls this in the tweens phase of each frame;
    // with `only`, just the tweens of the objects it accepts advance.
    void Advance(const std::function<bool(const GameObject&)>& only = {});
    // Engine use: moves the start (and a sequence's pending interval) of the
    // tweens of the objects `only` accepts back by `micros` (unscaled ones by
    // `unscaledMicros`).
    void ShiftStarts(const std::function<bool(const GameObject&)>& only, std::int64_t micros,
                     std::int64_t unscaledMicros);

private:
    std::shared_ptr<detail::TweenState> Add(std::shared_ptr<detail::TweenState> state);
    const Time& _time;
    std::vector<std::shared_ptr<detail::TweenState>> _running;  // in start order
    std::uint64_t _nextSequence = 1;
    bool _advancing = false;
};

// A nested routine that waits until the tween has landed, been killed or
// lost its target:  co_await WaitForTween(handle);
Routine WaitForTween(TweenHandle tween);

}  // namespace engine
