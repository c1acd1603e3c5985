#pragma once
// A small thread pool, and the queue through which work done on a worker
// reaches game code: an action posted here runs on the main thread, in the
// frame loop, in the order it was posted.
#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    static void Post(std::function<void()> action);
    // Runs the actions posted so far, in order (called once a frame by the
    // frame loop), until `budgetSeconds` are spent: at least one runs, and
    // those left over stay first in line for the next call. Returns how many
    // ran.
    static int RunPending(double budgetSeconds = std::numeric_limits<double>::infinity());
    static size_t Pending();
    // Called (on the posting thread) after each Post: a loop that sleeps
    // until something happens sets it to wake itself. Empty: nothing.
    static void SetWake(std::function<void()> wake);
};

// A pool of no workers (every pool of a browser build without threads) hands
// each piece of work to MainThreadQueue instead: it runs on the main thread,
// in the frame loop's slice of time for it (host::MainThreadSlice), or at the
// latest when the pool is destroyed.
class ThreadPool {
public:
    explicit ThreadPool(unsigned workers = 2);
    ~ThreadPool();  // finishes the queued work, then joins
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void Submit(std::function<void()> work);
    // Blocks until every submitted piece of work has finished.
    void WaitIdle();
    unsigned Workers() const { return unsigned(_threads.size()); }

    // The pool shared by the game's background work.
    static ThreadPool& Shared();

private:
    void Run();
    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    std::deque<std::function<void()>> _queue;
    std::vector<std::thread> _threads;
    unsigned _busy = 0;
    bool _stopping = false;
};

}  // namespace engine
