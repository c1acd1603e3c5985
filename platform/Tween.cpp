/*
 * Runs timed changes of object, camera and caller-held values, and sequences of them, from one
 * list kept in start order. The factories record start and target in a shared TweenState and pass
 * it to Add, which stamps the start time; the handles callers get are weak. Advance turns elapsed
 * time into an eased fraction, writes the value and, on landing, calls the on-complete. Ending a
 * tween clears its active flag, and while Advance runs no entry leaves the list until the pass is
 * over, so callbacks can start or kill tweens meanwhile.
 */
#include "platform/Tween.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Time.h"

namespace engine {

// Clamps t first, so a fraction outside 0 to 1 gives an end value. At t = 0.25 InQuad gives
// 0.0625, InOutQuad 0.125 and OutQuad 0.4375. The two halves of InOutQuad meet at 0.5.
float Evaluate(Ease ease, float t) {
    t = math::Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::OutQuad:
        default:
            return 1.0f - (1.0f - t) * (1.0f - t);
    }
}

namespace detail {

enum class TweenKind { Position, LocalPosition, LocalScale, LocalEulerZ, EulerZ, OrthographicSize, Float, Colour, Sequence };

// One step is a wait, a call or a tween factory. StepSequence tests them in that order, so the
// interval must stay negative for the other two.
struct SequenceStep {
    std::function<TweenHandle()> tween;
    float interval = -1.0f;  // >= 0: a wait
    std::function<void()> call;
};

// Owned by the list in Tweens, and by a SequenceBuilder while one exists; TweenHandle holds it
// weakly and so reads as inactive once it is freed.
struct TweenState {
    std::uint64_t sequence = 0;
    TweenKind kind = TweenKind::Position;
    // The overlap group, coarser than `kind`: world and local position differ in kind but share
    // one value, so either can end the other.
    TweenValue value = TweenValue::Position;
    ObjectRef object;
    Handle<Camera> camera;
    const GameObject* key = nullptr;  // identity of the target object, for overlap and Kill
    // Tweens of a single number (angles, size, Float) use x alone.
    Vector3 from, to;
    float turn = 0.0f;  // rotations: the signed shorter turn
    std::int64_t startMicros = 0;
    std::int64_t durationMicros = 0;
    Ease ease = Ease::OutQuad;
    std::function<void()> onComplete;
    std::function<void(float)> setFloat;
    std::function<void(Color)> setColour;
    Color fromColour, toColour;
    bool unscaled = false;
    const Time* time = nullptr;
    // Cleared when the tween lands, is killed or is found without its target. Nothing sets it
    // again, so an ended tween cannot be revived.
    bool active = true;
    // Sequences.
    std::vector<SequenceStep> steps;
    std::size_t nextStep = 0;
    // The tween of the step in progress; empty, and so inactive, for anything but a sequence.
    TweenHandle current;
    // Time at which the pending interval ends, on the sequence's own clock; -1 when no interval is
    // pending.
    std::int64_t waitUntil = -1;

    // Size tweens never fill `object`, so their life hangs on the camera handle instead.
    bool TargetAlive() const { return kind == TweenKind::OrthographicSize ? bool(camera) : bool(object); }
    // Not landed, not killed, and its target still there. A tween whose
    // target is gone only leaves the list in the next tweens phase; until
    // then `key` may name a new object made at the same address.
    bool Running() const { return active && TargetAlive(); }

    // Writes the value at eased fraction e; at the end, exactly the target.
    void Apply(float e, bool end) {
        // The end value is written as given, not computed, so no rounding is left over. For a turn
        // from 350 to 10 degrees, `turn` is 20: halfway the angle written is 360, and landing
        // writes 10 rather than 370.
        switch (kind) {
            case TweenKind::Position:
                object->SetPosition(end ? to : Vector3::Lerp(from, to, e));
                break;
            case TweenKind::LocalPosition:
                object->SetLocalPosition(end ? to : Vector3::Lerp(from, to, e));
                break;
            case TweenKind::LocalScale:
                object->SetLocalScale(end ? to : Vector3::Lerp(from, to, e));
                break;
            case TweenKind::LocalEulerZ:
                object->SetLocalEulerZ(end ? to.x : from.x + turn * e);
                break;
            case TweenKind::EulerZ:
                object->SetEulerZ(end ? to.x : from.x + turn * e);
                break;
            case TweenKind::OrthographicSize:
                camera->orthographicSize = end ? to.x : math::Lerp(from.x, to.x, e);
                break;
            case TweenKind::Float:
                if (setFloat) setFloat(end ? to.x : math::Lerp(from.x, to.x, e));
                break;
            case TweenKind::Colour:
                if (setColour) setColour(end ? toColour : Color::Lerp(fromColour, toColour, e));
                break;
            case TweenKind::Sequence:
                break;
        }
    }
};

}  // namespace detail

using detail::TweenKind;
using detail::TweenState;

bool TweenHandle::IsActive() const {
    auto s = _state.lock();
    return s && s->Running();
}

// The entry stays in the list, inactive, until the next sweep. Killing `current` as well stops the
// step a sequence has under way, and through it the steps of a nested sequence; for other tweens
// that handle is empty and nothing happens.
void TweenHandle::Kill() {
    if (auto s = _state.lock()) {
        s->active = false;
        s->current.Kill();
    }
}

// Replaces a callback set earlier. On a tween that has already ended it has no effect.
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto s = _state.lock()) s->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto s = _state.lock()) s->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    // The restart happens only when the clock really changes, so repeating the call does not hold
    // the tween back. The two clocks drift apart with the time scale, so a start read from one
    // means nothing on the other.
    if (auto s = _state.lock(); s && s->unscaled != unscaled) {
        s->unscaled = unscaled;
        // It restarts from now on its new clock.
        s->startMicros = unscaled ? Time::ToMicros(s->time->UnscaledNow()) : s->time->NowMicros();
    }
    return *this;
}

Tweens::Tweens(const Time& time) : _time(time) {}
Tweens::~Tweens() = default;

// Appending keeps the list in start order, which Advance relies on both for the order of writes
// and to know which tweens are earlier. The start is taken from the scaled clock, since a tween
// begins scaled.
std::shared_ptr<TweenState> Tweens::Add(std::shared_ptr<TweenState> state) {
    state->sequence = _nextSequence++;
    state->startMicros = _time.NowMicros();
    state->time = &_time;
    _running.push_back(state);
    return state;
}

namespace {
std::shared_ptr<TweenState> MakeObjectTween(GameObject& target, TweenKind kind, TweenValue value, float seconds) {
    auto s = std::make_shared<TweenState>();
    s->kind = kind;
    s->value = value;
    s->object = ObjectRef(&target);
    s->key = &target;
    // 0.18 s becomes 180000 microseconds. Zero, negative and NaN durations become 0, which Advance
    // treats as already over, so it never divides by it.
    s->durationMicros = seconds > 0.0f ? Time::ToMicros(double(seconds)) : 0;
    return s;
}
}  // namespace

TweenHandle Tweens::Position(GameObject& target, Vector3 to, float seconds) {
    auto s = MakeObjectTween(target, TweenKind::Position, TweenValue::Position, seconds);
    s->from = target.Position();
    s->to = to;
    return TweenHandle(Add(std::move(s)));
}

TweenHandle Tweens::LocalPosition(GameObject& target, Vector3 to, float seconds) {
    auto s = MakeObjectTween(target, TweenKind::LocalPosition, TweenValue::Position, seconds);
    s->from = target.LocalPosition();
    s->to = to;
    return TweenHandle(Add(std::move(s)));
}

TweenHandle Tweens::LocalScale(GameObject& target, Vector3 to, float seconds) {
    auto s = MakeObjectTween(target, TweenKind::LocalScale, TweenValue::LocalScale, seconds);
    s->from = target.LocalScale();
    s->to = to;
    return TweenHandle(Add(std::move(s)));
}

namespace {
// A turn from `from` to `degrees` the shorter way round.
std::shared_ptr<TweenState> MakeTurnTween(GameObject& target, TweenKind kind, float from, float degrees,
                                          float seconds) {
    auto s = MakeObjectTween(target, kind, TweenValue::Rotation, seconds);
    s->from.x = from;
    s->to.x = degrees;
    s->turn = math::DeltaAngle(from, degrees);
    return s;
}
}  // namespace

TweenHandle Tweens::LocalEulerZ(GameObject& target, float degrees, float seconds) {
    return TweenHandle(Add(MakeTurnTween(target, TweenKind::LocalEulerZ, target.LocalEulerZ(), degrees, seconds)));
}

TweenHandle Tweens::EulerZ(GameObject& target, float degrees, float seconds) {
    return TweenHandle(Add(MakeTurnTween(target, TweenKind::EulerZ, target.EulerZ(), degrees, seconds)));
}

// The owner supplies only lifetime and identity; nothing is read from it, so the caller passes the
// start value. With the default channel, several of these can run on one owner without ending each
// other.
TweenHandle Tweens::Float(GameObject& owner, float from, float to, float seconds, std::function<void(float)> set,
                          TweenValue channel) {
    auto s = MakeObjectTween(owner, TweenKind::Float, channel, seconds);
    s->from.x = from;
    s->to.x = to;
    s->setFloat = std::move(set);
    return TweenHandle(Add(std::move(s)));
}

TweenHandle Tweens::Colour(GameObject& owner, Color from, Color to, float seconds, std::function<void(Color)> set) {
    auto s = MakeObjectTween(owner, TweenKind::Colour, TweenValue::Colour, seconds);
    s->fromColour = from;
    s->toColour = to;
    s->setColour = std::move(set);
    return TweenHandle(Add(std::move(s)));
}

// The sequence joins the list at once, before it has steps; they must be appended before the next
// tweens phase, because an empty sequence ends there. Its own duration is not used: it ends when
// its steps run out.
Tweens::SequenceBuilder Tweens::Sequence(GameObject& owner) {
    auto s = MakeObjectTween(owner, TweenKind::Sequence, TweenValue::Sequence, 0.0f);
    auto state = Add(s);
    return SequenceBuilder(TweenHandle(state), state);
}

Tweens::SequenceBuilder& Tweens::SequenceBuilder::Append(std::function<TweenHandle()> tween) {
    _state->steps.push_back({std::move(tween), -1.0f, {}});
    return *this;
}
// A negative wait is raised to 0, since a negative interval would mark the step as no wait at all.
Tweens::SequenceBuilder& Tweens::SequenceBuilder::AppendInterval(float seconds) {
    _state->steps.push_back({{}, seconds < 0 ? 0.0f : seconds, {}});
    return *this;
}
Tweens::SequenceBuilder& Tweens::SequenceBuilder::AppendCallback(std::function<void()> call) {
    _state->steps.push_back({{}, -1.0f, std::move(call)});
    return *this;
}

// Looks again once a frame. The handle is taken by value, so the routine keeps its own copy while
// suspended; an inactive one returns without waiting a frame.
Routine WaitForTween(TweenHandle tween) {
    while (tween.IsActive()) co_await NextFrame{};
}

TweenHandle Tweens::OrthographicSize(Camera& camera, float size, float seconds) {
    auto s = std::make_shared<TweenState>();
    s->kind = TweenKind::OrthographicSize;
    s->value = TweenValue::OrthographicSize;
    s->camera = Handle<Camera>(&camera);
    // Keyed by the camera's object, so Kill on that object also finds its size tweens.
    s->key = &camera.Object();
    s->durationMicros = seconds > 0.0f ? Time::ToMicros(double(seconds)) : 0;
    s->from.x = camera.orthographicSize;
    s->to.x = size;
    return TweenHandle(Add(std::move(s)));
}

namespace {
// Runs the steps of a sequence that are due; true once the last has ended.
bool StepSequence(TweenState& s, std::int64_t now) {
    // Runs as many steps as are due in one call. With a tween, a 0.1 s wait and a callback, the
    // first call makes the tween and returns at the check of `current`; the call that finds it
    // ended starts the wait; the first call at least 100000 microseconds later runs the callback
    // and returns true.
    while (true) {
        if (s.current.IsActive()) return false;
        if (s.waitUntil >= 0) {
            if (now < s.waitUntil) return false;
            s.waitUntil = -1;
        }
        if (s.nextStep >= s.steps.size()) return true;
        detail::SequenceStep& step = s.steps[s.nextStep++];
        if (step.interval >= 0.0f) {
            // Counted from this frame's time, not from the exact moment the step before was due to
            // end. An interval of 0 passes on the next turn of the loop.
            s.waitUntil = now + Time::ToMicros(double(step.interval));
        } else if (step.call) {
            step.call();
        } else if (step.tween) {
            // The new tween is normally active, so the next turn returns false. If the handle is
            // inactive, the sequence goes straight on to the following step.
            s.current = step.tween();
        }
    }
}
}  // namespace

void Tweens::ShiftStarts(const std::function<bool(const GameObject&)>& only, std::int64_t micros,
                         std::int64_t unscaledMicros) {
    for (const std::shared_ptr<TweenState>& s : _running) {
        // Running must be asked first: `key` may point to a destroyed object, and `only` is given
        // a reference to it.
        if (!s->Running() || !only(*s->key)) continue;
        const std::int64_t by = s->unscaled ? unscaledMicros : micros;
        // An earlier start means more elapsed time: moving a start of 1000000 back by 200000 puts
        // the tween 0.2 s further along.
        s->startMicros -= by;
        if (s->waitUntil >= 0) s->waitUntil -= by;
    }
}

void Tweens::Advance(const std::function<bool(const GameObject&)>& only) {
    _advancing = true;
    // A tween outside `only` is passed over; a tween whose target is gone is
    // still retired below.
    auto skip = [&](const TweenState& s) { return only && s.TargetAlive() && !only(*s.key); };
    const std::int64_t scaledNow = _time.NowMicros();
    const std::int64_t unscaledNow = Time::ToMicros(_time.UnscaledNow());
    // Fixed before any callback runs. Tweens started during the pass land beyond n and are first
    // applied in the next one, though their start time is this frame's.
    const std::size_t n = _running.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenState> s = _running[i];  // kept alive through its callback
        if (!s->active) continue;
        if (!s->TargetAlive()) {
            s->active = false;
            s->current.Kill();
            continue;
        }
        if (skip(*s)) continue;
        const std::int64_t now = s->unscaled ? unscaledNow : scaledNow;
        if (s->kind == TweenKind::Sequence) continue;  // after the tweens, below
        const std::int64_t elapsed = now - s->startMicros;
        // Compared in whole microseconds. At 60 steps a second, a 180000 tween started at 0 stands
        // at 166667 after ten frames (t about 0.926, out-quad about 0.995) and lands on the
        // eleventh, at 183333.
        const bool end = elapsed >= s->durationMicros;
        const float t = end ? 1.0f : float(double(elapsed) / double(s->durationMicros));
        s->Apply(Evaluate(s->ease, t), end);
        if (!end) continue;
        s->active = false;
        // Earlier tweens of the same value on the same target end with it.
        if (s->value != TweenValue::Float)
            for (std::size_t j = 0; j < i; ++j) {
                TweenState& other = *_running[j];
                // Without this, a longer tween started earlier would pull the target away again on
                // the next frame. A sequence waiting on a tween ended here moves on to its next
                // step.
                if (other.active && other.key == s->key && other.value == s->value) other.active = false;
            }
        if (s->onComplete) {
            // Moved out before the call, so it cannot run twice, and a callback that sets a new
            // on-complete on its own handle does not destroy the function being run.
            auto callback = std::move(s->onComplete);
            s->onComplete = nullptr;
            callback();
        }
    }
    // Sequences step after the tweens, so a step that landed in this frame
    // lets the next one begin in it.
    for (std::size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenState> s = _running[i];
        if (!s->active || s->kind != TweenKind::Sequence || skip(*s)) continue;
        if (!StepSequence(*s, s->unscaled ? unscaledNow : scaledNow)) continue;
        s->active = false;
        if (s->onComplete) {
            auto callback = std::move(s->onComplete);
            s->onComplete = nullptr;
            callback();
        }
    }
    _advancing = false;
    // Removal waits until here because both loops above go by index; callbacks may lengthen the
    // list but must not shorten it.
    std::erase_if(_running, [](const std::shared_ptr<TweenState>& s) { return !s->active; });
}

int Tweens::Kill(const GameObject& target, bool complete) {
    int killed = 0;
    const std::size_t n = _running.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenState> s = _running[i];
        if (!s->active || s->key != &target) continue;
        const bool running = s->TargetAlive();
        s->active = false;
        // The key matched but the target is gone: the address may now belong to a new object, so
        // the old tween is dropped without being counted or completed.
        if (!running) continue;
        ++killed;
        if (complete) {
            s->Apply(1.0f, true);
            if (s->onComplete) {
                auto callback = std::move(s->onComplete);
                s->onComplete = nullptr;
                callback();
            }
        }
    }
    // Called from a callback inside Advance, it leaves the entries inactive for Advance to remove,
    // so the indexes there stay valid.
    if (!_advancing) std::erase_if(_running, [](const std::shared_ptr<TweenState>& s) { return !s->active; });
    return killed;
}

int Tweens::KillAll() {
    int killed = 0;
    for (auto& s : _running)
        if (s->active) {
            killed += s->TargetAlive() ? 1 : 0;
            s->active = false;
        }
    // During a pass the entries stay, inactive, until Advance removes them.
    if (!_advancing) _running.clear();
    return killed;
}

std::size_t Tweens::ActiveCount() const {
    // The list can still hold ended tweens that await the sweep, so its size would count too many.
    return std::size_t(std::count_if(_running.begin(), _running.end(), [](const auto& s) { return s->Running(); }));
}

std::size_t Tweens::ActiveCount(const GameObject& target) const {
    return std::size_t(std::count_if(_running.begin(), _running.end(),
                                     [&](const auto& s) { return s->Running() && s->key == &target; }));
}

}  // namespace engine
