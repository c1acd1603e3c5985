/*
 * Runs coroutines on behalf of components. Start creates a task and runs it at once to its first
 * wait; the wait comes back through RoutineBeginWait, which records when to go on, and ResumeDue
 * later resumes what is due. Run finishes a task that has ended or was cancelled. Finished tasks
 * stay in _tasks, marked dead, until Compact frees them at a moment when no pass or routine is
 * using them. Each task counts once in its owner's _pendingRoutines, and clearing task.owner marks
 * that count as given back.
 */
#include "platform/Routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/Log.h"
#include "platform/RoutineScheduler.h"
#include "platform/SceneInternal.h"

namespace engine::detail {

void RoutineBeginWait(RoutineTask* task, std::coroutine_handle<> leaf, double seconds, bool nextFrame, bool unscaled) {
    if (!task) {
        Log::Error("A routine waited without having been started by a component; it will not resume");
        return;
    }
    task->scheduler->BeginWait(*task, leaf, seconds, nextFrame, unscaled);
}

void RoutineSetLeaf(RoutineTask* task, std::coroutine_handle<> leaf) {
    // Run resumes the leaf, not the root, so this decides which coroutine of a nested chain goes
    // on next.
    if (task) task->leaf = leaf;
}

void RoutineRootFinished(RoutineTask* task) {
    // Only a mark: Run destroys the frame after resume() has returned, since a frame must not be
    // destroyed while it executes.
    if (task) task->finished = true;
}

// The bare throw rethrows the exception being handled, so this must be called while one is;
// otherwise the program terminates. The exception is logged and goes no further.
void RoutineUnhandledException() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine ended on an exception: ") + e.what());
    } catch (...) {
        Log::Error("A routine ended on an unknown exception");
    }
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& task : _tasks)
        if (!task->dead) {
            // Marked before the frame is destroyed, so that a Stop or StopAll made by a destructor
            // in the frame finds a dead task and does nothing.
            task->dead = true;
            if (task->owner) task->owner->_pendingRoutines--;
            if (task->root) task->root.destroy();
        }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) {
        Log::Warning("StartRoutine on '" + owner.Object().Path() + "' was given an empty routine");
        return {};
    }
    if (!owner.Object().ActiveInHierarchy()) {
        Log::Warning("A routine can not start on '" + owner.Object().Path() + "': the object is inactive");
        return {};
    }
    // Compact frees tasks, so it must not run while ResumeDue holds pointers to them or a routine
    // is executing. Waiting for more than 64 dead ones avoids sweeping the list at every start.
    if (_deadCount > 64 && !_resuming && _runningDepth == 0) Compact();
    auto task = std::make_unique<RoutineTask>();
    task->id = _nextId++;
    task->scheduler = this;
    task->owner = &owner;
    task->root = routine.Release();
    task->leaf = task->root;
    // The promise keeps a raw pointer to the task. Each task has its own allocation, so the
    // pointer survives growth of _tasks.
    task->root.promise().task = task.get();
    owner._pendingRoutines++;
    RoutineTask& ref = *task;
    _tasks.push_back(std::move(task));
    // Runs up to the first wait before Start returns, so the handle may already name a finished
    // routine; IsPending is then false.
    Run(ref);
    return {ref.id};
}

RoutineTask* RoutineScheduler::FindLive(std::uint64_t id) const {
    if (id == 0) return nullptr;
    // Tasks are kept in start order, so ids ascend: binary search.
    auto it = std::lower_bound(_tasks.begin(), _tasks.end(), id,
                               [](const std::unique_ptr<RoutineTask>& t, std::uint64_t v) { return t->id < v; });
    // A routine that was cancelled while running is still in the list but no longer counts as
    // live, so stopping it twice is harmless.
    if (it == _tasks.end() || (*it)->id != id || (*it)->dead || (*it)->cancelled) return nullptr;
    return it->get();
}

void RoutineScheduler::Stop(Component& owner, RoutineHandle handle) {
    // A handle used with a component other than the routine's owner stops nothing.
    if (RoutineTask* task = FindLive(handle.id); task && task->owner == &owner) Cancel(*task);
}

void RoutineScheduler::StopAll(Component& owner) {
    if (owner._pendingRoutines == 0) return;
    // Goes by index and reads the size anew each time: Cancel can destroy a frame, whose
    // destructors may start routines and so grow _tasks.
    for (std::size_t i = 0; i < _tasks.size() && owner._pendingRoutines > 0; ++i) {
        RoutineTask& task = *_tasks[i];
        if (task.owner == &owner) Cancel(task);
    }
}

bool RoutineScheduler::IsPending(const Component& owner, RoutineHandle handle) const {
    const RoutineTask* task = FindLive(handle.id);
    return task && task->owner == &owner && !task->finished;
}

std::size_t RoutineScheduler::PendingCount() const {
    std::size_t n = 0;
    for (const auto& task : _tasks)
        if (task->owner) ++n;
    return n;
}

void RoutineScheduler::BeginWait(RoutineTask& task, std::coroutine_handle<> leaf, double seconds, bool nextFrame,
                                 bool unscaled) {
    const Time& time = _scene.GetTime();
    task.leaf = leaf;
    task.waiting = true;
    task.unscaled = unscaled && !nextFrame;
    // ResumeDue asks for a later frame than this one, so even a wait of zero or negative seconds
    // lasts until the next frame.
    task.waitFrame = time.FrameCount();
    const std::int64_t now = task.unscaled ? Time::ToMicros(time.UnscaledNow()) : time.NowMicros();
    // With now at 2000000, a wait of 0.5 seconds is due at 2500000; a next-frame wait is due at
    // 2000000 and held back only by waitFrame.
    task.dueMicros = now + ((nextFrame || seconds <= 0.0) ? 0 : Time::ToMicros(seconds));
}

void RoutineScheduler::Run(RoutineTask& task) {
    {
        HookScope scope(_scene);
        ++_runningDepth;
        // While this is set, Cancel leaves the frame alone, and the check after resume() finishes
        // the task instead. The depth is a count because a running routine can start another.
        task.running = true;
        task.leaf.resume();
        task.running = false;
        --_runningDepth;
    }
    if (task.finished || task.cancelled) Finish(task);
}

void RoutineScheduler::Cancel(RoutineTask& task) {
    if (task.dead) return;
    task.cancelled = true;
    task.waiting = false;
    if (task.owner) {
        task.owner->_pendingRoutines--;
        // With the owner cleared, a later Finish does not lower the count a second time.
        task.owner = nullptr;
    }
    // A routine that stops itself ends when it next suspends (Run finishes it).
    if (!task.running) Finish(task);
}

void RoutineScheduler::Finish(RoutineTask& task) {
    if (task.dead) return;
    // Set first: destroying the frame below can run destructors that call back into the scheduler,
    // and they must find this task already dead.
    task.dead = true;
    task.waiting = false;
    if (task.owner) {
        task.owner->_pendingRoutines--;
        task.owner = nullptr;
    }
    ++_deadCount;
    // Destroying the root frame destroys the nested routine it awaits, if any.
    if (auto root = std::exchange(task.root, {})) root.destroy();
}

// Moves waits to an earlier point on their clocks, keeping the time left when the clocks go back
// by the same amounts: due at 2500000 less 2000000 becomes 500000. Unlike in ResumeDue, `only`
// must hold a function.
void RoutineScheduler::ShiftWaits(const std::function<bool(const Component&)>& only, std::int64_t micros,
                                  std::int64_t unscaledMicros, std::uint64_t frames) {
    for (const auto& task : _tasks) {
        if (task->dead || !task->waiting || !task->owner || !only(*task->owner)) continue;
        task->dueMicros -= task->unscaled ? unscaledMicros : micros;
        // The frame number is unsigned, so it stops at 0 instead of wrapping to a huge value that
        // would block the wait.
        task->waitFrame = task->waitFrame > frames ? task->waitFrame - frames : 0;
    }
}

void RoutineScheduler::ResumeDue(const std::function<bool(const Component&)>& only) {
    const Time& time = _scene.GetTime();
    const std::int64_t now = time.NowMicros();
    const std::int64_t unscaledNow = Time::ToMicros(time.UnscaledNow());
    const std::uint64_t frame = time.FrameCount();
    _resuming = true;
    _due.clear();
    // The due tasks are gathered before one is resumed, so a wait that begins during this pass is
    // left for a later one.
    for (const auto& task : _tasks)
        if (!task->dead && task->waiting && frame > task->waitFrame &&
            (task->unscaled ? unscaledNow : now) >= task->dueMicros &&
            (!only || (task->owner && only(*task->owner))))
            _due.push_back(task.get());
    // Several waits can fall due within one frame. They resume in the order of their due times,
    // and in start order when those are equal.
    std::sort(_due.begin(), _due.end(), [](const RoutineTask* a, const RoutineTask* b) {
        return a->dueMicros != b->dueMicros ? a->dueMicros < b->dueMicros : a->id < b->id;
    });
    for (std::size_t i = 0; i < _due.size(); ++i) {
        RoutineTask& task = *_due[i];
        if (task.dead || !task.waiting) continue;  // stopped by a routine resumed before it
        // Cleared before Run, because the routine may begin its next wait inside it and set the
        // flag again.
        task.waiting = false;
        Run(task);
    }
    _due.clear();
    _resuming = false;
    if (_deadCount > 0 && _runningDepth == 0) Compact();
}

std::int64_t RoutineScheduler::MicrosToNextDue(std::int64_t now) const {
    // -1 means that nothing is waiting. Overdue waits count as 0, so a real result is never
    // negative.
    std::int64_t best = -1;
    for (const auto& task : _tasks) {
        if (task->dead || !task->waiting) continue;
        const std::int64_t wait = std::max<std::int64_t>(0, task->dueMicros - now);
        if (best < 0 || wait < best) best = wait;
    }
    return best;
}

void RoutineScheduler::Compact() {
    // Removing keeps the order of the remaining tasks, which FindLive's binary search by id
    // depends on.
    std::erase_if(_tasks, [](const std::unique_ptr<RoutineTask>& t) { return t->dead; });
    _deadCount = 0;
}

}  // namespace engine::detail
