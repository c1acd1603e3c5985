#pragma once
// Engine-internal: the scene's routine scheduler. Not for game code.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace engine {
class Scene;
}

namespace engine::detail {

struct RoutineTask {
    std::uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;  // null once the routine has ended for its owner
    Routine::Handle root;        // owns the coroutine frames (nested ones hang off it)
    std::coroutine_handle<> leaf;  // the innermost coroutine, the one to resume
    std::int64_t dueMicros = 0;
    std::uint64_t waitFrame = 0;
    bool waiting = false;
    bool unscaled = false;  // dueMicros is on the unscaled clock
    bool running = false;
    bool finished = false;
    bool cancelled = false;
    bool dead = false;  // frames destroyed
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(Scene& scene) : _scene(scene) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(Component& owner, RoutineHandle handle);
    void StopAll(Component& owner);
    bool IsPending(const Component& owner, RoutineHandle handle) const;
    std::size_t PendingCount() const;
    // Game microseconds from `now` until the earliest waiting routine is due
    // (0 when one waits for the next frame or is due already); -1 when none waits.
    std::int64_t MicrosToNextDue(std::int64_t now) const;
    bool Running() const { return _runningDepth > 0; }

    // The routines phase of a frame; with `only`, just the routines whose
    // owner it accepts.
    void ResumeDue(const std::function<bool(const Component&)>& only = {});
    // Moves the waits of the routines `only` accepts back by `micros` (scaled
    // or unscaled, after the wait's own clock) and `frames` frames.
    void ShiftWaits(const std::function<bool(const Component&)>& only, std::int64_t micros,
                    std::int64_t unscaledMicros, std::uint64_t frames);

    void BeginWait(RoutineTask& task, std::coroutine_handle<> leaf, double seconds, bool nextFrame, bool unscaled);

private:
    RoutineTask* FindLive(std::uint64_t id) const;
    void Run(RoutineTask& task);
    void Cancel(RoutineTask& task);
    void Finish(RoutineTask& task);
    void Compact();

    Scene& _scene;
    std::vector<std::unique_ptr<RoutineTask>> _tasks;  // in start order
    std::vector<RoutineTask*> _due;                    // scratch
    std::uint64_t _nextId = 1;
    std::size_t _deadCount = 0;
    int _runningDepth = 0;
    bool _resuming = false;
};

}  // namespace engine::detail
