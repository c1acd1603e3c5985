// The browser's side of the engine: the page runs the frames, its visibility
// changes are told at once, and the data folder (an IndexedDB-backed folder
// mounted by the page's script before the game starts) is copied back to the
// page's storage after every save.
#include "platform/Host.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/stack.h>

#include <utility>

namespace engine::host {

namespace {

std::function<bool()> g_step;
std::function<void(bool)> g_visibility;

void Frame() {
    static int frames = 0;
    const bool more = g_step && g_step();
    // The page's status: frames run so far (pre.js).
    EM_ASM({ if (Module.wriggle) Module.wriggle.frames = $0; }, ++frames);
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
    EM_ASM({ Module.wriggleStackInUse = $0; }, emscripten_stack_get_current());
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

unsigned WorkerThreads() { return 0; }

}  // namespace engine::host
