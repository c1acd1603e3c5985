#include "platform/Host.h"

namespace engine::host {

void RunFrames(std::function<bool()> step, std::function<void()> rest) {
    if (!step) return;
    while (step())
        if (rest) rest();
}

void SetVisibilityListener(std::function<void(bool hidden)>) {}

void PersistDataFolder() {}

unsigned WorkerThreads() { return 2; }

}  // namespace engine::host
