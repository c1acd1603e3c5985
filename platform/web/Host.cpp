// The browser's side of the engine: the page runs the frames, its visibility
// changes are told at once, and the data folder (an IndexedDB-backed folder
// mounted by the page's script before the game starts) is copied back to the
// page's storage after every save.
#include "platform/Host.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/stack.h>

#include <cstdint>
#include <utility>

#include "platform/Log.h"

namespace engine::host {

namespace {

std::function<bool()> g_step;
std::function<void(bool)> g_visibility;
// The stack pointer where RunFrames ended the start-up: what the start-up
// keeps is above it, and every frame runs below it (pre.js).
uintptr_t g_keptStack = 0;

void Frame() {
    static int frames = 0;
    if (frames == 0 && emscripten_stack_get_current() > g_keptStack) {
        // The frame's own locals are over what the start-up keeps: running on
        // would corrupt the game, so it stops here with the reason.
        Log::Error("Host: the first frame runs over the start-up's stack (the page did not move the stack pointer "
                   "below it); the game stops");
        emscripten_cancel_main_loop();
        g_step = nullptr;
        return;
    }
    const double start = emscripten_get_now();
    const bool more = g_step && g_step();
    // The page's status: frames run so far, and the main thread's time in
    // this one, in milliseconds (pre.js).
    EM_ASM({ if (Module.wriggle) Module.wriggle.frameDone($0, $1); }, ++frames, emscripten_get_now() - start);
    if (!more) {
        // The game asked to stop: the page keeps its last picture.
        emscripten_cancel_main_loop();
        g_step = nullptr;
    }
}

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (g_visibility && event) g_visibility(event->hidden != 0);
    return EM_FALSE;
}

}  // namespace

void RunFrames(std::function<bool()> step, std::function<void()>) {
    g_step = std::move(step);
    // The browser's frame callback runs the frames from now on (0 frames a
    // second: at its own pace), and this call ends here for good, by an
    // exception that leaves the game's start-up without running its
    // destructors: what the callers hold on the stack lives on for the frames.
    // On its way out that exception resets the stack pointer above it, so the
    // page moves the pointer back below it before any frame runs (pre.js).
    g_keptStack = emscripten_stack_get_current();
    EM_ASM({ Module.wriggleStackInUse = $0; }, g_keptStack);
    emscripten_set_main_loop(Frame, 0, 1);
}

void SetVisibilityListener(std::function<void(bool hidden)> listener) {
    // The page's handler stays once set (taking it off would take SDL's too);
    // an empty listener makes it do nothing.
    static bool registered = false;
    g_visibility = std::move(listener);
    if (g_visibility && !registered)
        registered = emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged) ==
                     EMSCRIPTEN_RESULT_SUCCESS;
}

void PersistDataFolder() {
    // pre.js: copies the data folder to IndexedDB, one copy at a time.
    EM_ASM({ if (Module.wrigglePersist) Module.wrigglePersist(); });
}

// This build has no threads: the pages that could run workers are only those
// served cross-origin isolated, and a second build with threads (every
// library built twice, a loader choosing between them) would move little off
// the main thread: the pools' work here is reading packed files from memory
// and writing the analytics file, and web requests do not wait on a thread.
unsigned WorkerThreads() { return 0; }

// 4 ms: a 60 Hz frame (16.7 ms) holds it beside the game's own frame (under 8 ms).
double MainThreadSlice() { return 0.004; }

}  // namespace engine::host
