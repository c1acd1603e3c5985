/*
 * Runs work through two kinds of queue: one process-wide queue that the main thread drains with
 * RunPending, and one per pool that its workers drain. A pool without workers posts to the main
 * queue instead, so its work runs only when RunPending or WaitIdle is called. Actions run with the
 * locks released and may therefore post or submit more.
 */
#include "platform/Threads.h"

#include <chrono>
#include <iterator>

#include "platform/Host.h"
#include "platform/Log.h"

namespace engine {
namespace {
std::mutex g_mainMutex;
std::deque<std::function<void()>> g_mainQueue;
std::function<void()> g_wake;
}  // namespace

void MainThreadQueue::Post(std::function<void()> action) {
    if (!action) return;
    std::function<void()> wake;
    {
        std::lock_guard lock(g_mainMutex);
        g_mainQueue.push_back(std::move(action));
        // Copied under the lock but called after it, so the callback may itself use the queue
        // without deadlocking.
        wake = g_wake;
    }
    if (wake) wake();
}

void MainThreadQueue::SetWake(std::function<void()> wake) {
    std::lock_guard lock(g_mainMutex);
    g_wake = std::move(wake);
}

// The first action runs whatever the budget, so each call makes progress. With 0.005 seconds and
// actions of 3 ms, two run: the check sees 3 ms, then 6 ms. Actions posted meanwhile wait for a
// later call.
int MainThreadQueue::RunPending(double budgetSeconds) {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(g_mainMutex);
        batch.swap(g_mainQueue);
    }
    const auto start = std::chrono::steady_clock::now();
    size_t ran = 0;
    for (; ran < batch.size(); ++ran) {
        if (ran > 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= budgetSeconds)
            break;
        batch[ran]();
    }
    if (ran < batch.size()) {
        // What is left goes back ahead of what was posted meanwhile.
        std::lock_guard lock(g_mainMutex);
        g_mainQueue.insert(g_mainQueue.begin(), std::make_move_iterator(batch.begin() + std::ptrdiff_t(ran)),
                           std::make_move_iterator(batch.end()));
    }
    return int(ran);
}

size_t MainThreadQueue::Pending() {
    std::lock_guard lock(g_mainMutex);
    return g_mainQueue.size();
}

ThreadPool::ThreadPool(unsigned workers) {
    // A build without threads starts none, whatever was asked.
    if (host::WorkerThreads() == 0) workers = 0;
    for (unsigned i = 0; i < workers; ++i) _threads.emplace_back([this] { Run(); });
}

ThreadPool::~ThreadPool() {
    if (_threads.empty()) {
        WaitIdle();  // what it handed to the main thread runs before it is gone
        return;
    }
    {
        std::lock_guard lock(_mutex);
        // Workers leave only once the queue is empty, so work already submitted still runs before
        // the joins return.
        _stopping = true;
    }
    _wake.notify_all();
    for (auto& t : _threads) t.join();
}

void ThreadPool::Submit(std::function<void()> work) {
    if (!work) return;
    if (_threads.empty()) {
        MainThreadQueue::Post(std::move(work));
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(work));
    }
    _wake.notify_one();
}

void ThreadPool::WaitIdle() {
    if (_threads.empty()) {
        // The work is on the main thread's queue: run it (and what it posts) now.
        while (MainThreadQueue::RunPending() > 0) {
        }
        return;
    }
    std::unique_lock lock(_mutex);
    // Must not be called from the pool's own work: that job keeps _busy above 0, and the wait
    // would never end.
    _idle.wait(lock, [this] { return _queue.empty() && _busy == 0; });
}

void ThreadPool::Run() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            if (_queue.empty()) return;  // stopping, and nothing left to do
            work = std::move(_queue.front());
            _queue.pop_front();
            // Counted under the same lock as the pop, so WaitIdle cannot see an empty queue while
            // this job is still to run.
            ++_busy;
        }
        work();
        {
            std::lock_guard lock(_mutex);
            --_busy;
        }
        _idle.notify_all();
    }
}

ThreadPool& ThreadPool::Shared() {
    static ThreadPool pool(host::WorkerThreads());
    return pool;
}

}  // namespace engine
