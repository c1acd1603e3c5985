#include "sdk/core/TAction.h"

#include <deque>
#include <exception>
#include <mutex>
#include <vector>

#include "platform/Threads.h"
#include "sdk/core/CoreLogger.h"
#include "sdk/core/TesselMain.h"

namespace {
std::mutex g_queueMutex;
std::deque<std::shared_ptr<TAction>> g_queue;
std::mutex g_mainMutex;
std::vector<std::function<void()>> g_mainPending;
}  // namespace

void TAction::Run() {
    try {
        Execute();
    } catch (const std::exception& e) {
        _error = e.what();
        _failed = true;
        CoreLogger::Error(e);
    } catch (...) {
        _error = "an error of unknown type";
        _failed = true;
        CoreLogger::Error("an SDK action failed with an error of unknown type");
    }
    _done = true;
}

std::string TAction::Error() const { return _done ? _error : std::string(); }

void TAction::Schedule(std::shared_ptr<TAction> action) {
    if (!action) return;
    std::lock_guard lock(g_queueMutex);
    g_queue.push_back(std::move(action));
}

int TAction::DrainQueue() {
    std::deque<std::shared_ptr<TAction>> batch;
    {
        std::lock_guard lock(g_queueMutex);
        batch.swap(g_queue);
    }
    int handed = 0;
    std::deque<std::shared_ptr<TAction>> later;
    for (auto& action : batch) {
        if (action->CanRun()) {
            engine::ThreadPool::Shared().Submit([action] { action->Run(); });
            ++handed;
        } else {
            later.push_back(std::move(action));
        }
    }
    if (!later.empty()) {
        std::lock_guard lock(g_queueMutex);
        for (auto it = later.rbegin(); it != later.rend(); ++it) g_queue.push_front(std::move(*it));
    }
    return handed;
}

size_t TAction::QueuedCount() {
    std::lock_guard lock(g_queueMutex);
    return g_queue.size();
}

void TAction::ClearQueue() {
    std::lock_guard lock(g_queueMutex);
    g_queue.clear();
}

void MainThreadAction::RunOnMainThread(std::function<void()> callback) {
    if (!callback) return;
    if (TesselMain::OnMainThread()) {
        callback();
        return;
    }
    {
        std::lock_guard lock(g_mainMutex);
        g_mainPending.push_back(std::move(callback));
    }
    // Wakes a frame loop that sleeps while nothing changes, so that the next
    // frame, and its OnUpdate, comes now.
    engine::MainThreadQueue::Post([] {});
}

int MainThreadAction::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(g_mainMutex);
        batch.swap(g_mainPending);
    }
    for (auto& callback : batch) callback();
    return int(batch.size());
}

void MainThreadAction::Execute() { RunOnMainThread(_callback); }
