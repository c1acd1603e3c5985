/*
 * Drives frames in a blocking loop that ends when `step` returns false, so `rest` runs between
 * frames but not after the last.
 */
#include "platform/Host.h"

#include <limits>

namespace engine::host {

void RunFrames(std::function<bool()> step, std::function<void()> rest) {
    if (!step) return;
    while (step())
        if (rest) rest();
}

void SetVisibilityListener(std::function<void(bool hidden)>) {}

void PersistDataFolder() {}

unsigned WorkerThreads() { return 2; }

double MainThreadSlice() { return std::numeric_limits<double>::infinity(); }

}  // namespace engine::host
