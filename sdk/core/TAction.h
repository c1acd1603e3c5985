#pragma once
// The SDK's background actions. Schedule() puts an action on a queue that
// any thread may use; TesselMain drains it once a second and hands every
// action that may run now to the shared thread pool (the others wait for the
// next drain).
#include <atomic>
#include <functional>
#include <memory>
#include <string>

class TAction : public std::enable_shared_from_this<TAction> {
public:
    virtual ~TAction() = default;

    // Whether the action may run now (by default, always).
    virtual bool CanRun() const { return true; }
    // Runs the action (on whichever thread takes it) and records its end.
    void Run();

    bool Done() const { return _done; }
    bool Failed() const { return _failed; }
    std::string Error() const;

    // Queues the action for the next drain.
    static void Schedule(std::shared_ptr<TAction> action);
    // Hands every queued action that may run now to the thread pool; returns how many.
    static int DrainQueue();
    static size_t QueuedCount();
    // Drops the queued actions (a new run of the game).
    static void ClearQueue();

protected:
    // The work itself. A thrown error is recorded as the action's failure.
    virtual void Execute() = 0;

private:
    std::atomic<bool> _done{false};
    std::atomic<bool> _failed{false};
    std::string _error;  // written before _done is set
};

// A plain callback.
class UnitAction : public TAction {
public:
    explicit UnitAction(std::function<void()> callback) : _callback(std::move(callback)) {}

protected:
    void Execute() override {
        if (_callback) _callback();
    }

private:
    std::function<void()> _callback;
};

// A callback for the main thread: run at once when called there, otherwise
// during the next frame's OnUpdate of TesselMain.
class MainThreadAction : public TAction {
public:
    explicit MainThreadAction(std::function<void()> callback) : _callback(std::move(callback)) {}
    // Runs it now on the main thread, or queues it for the next frame.
    static void RunOnMainThread(std::function<void()> callback);
    // Runs the callbacks queued for the main thread (TesselMain's OnUpdate does).
    static int RunPending();

protected:
    void Execute() override;

private:
    std::function<void()> _callback;
};
