#pragma once
// What the machine the game runs on does for the engine beyond SDL: on a
// desktop (or a phone's own build) the window runs its own frame loop and the
// data folder is on disk; in a browser the page runs the frames and keeps the
// data folder in its persistent storage. The build picks one implementation
// (platform/desktop or platform/web).
#include <functional>

namespace engine::host {

// Runs the frames: `step` once a frame until it answers false. On a desktop,
// `rest` runs after each frame (it paces the loop) and this returns after the
// last frame. In a browser the page's frame callback runs `step` (and paces
// it), `rest` is not used, and this never returns: the page lives on, with
// everything the caller holds.
void RunFrames(std::function<bool()> step, std::function<void()> rest);

// Told at once when the page is hidden or shown again (in a browser, no
// frames run while it is hidden, so this cannot wait for the next one). Never
// called on a desktop, where the window's events say it. Empty: nobody is told.
void SetVisibilityListener(std::function<void(bool hidden)> listener);

// Makes what was just written to the data folder last: nothing on a desktop
// (the file is on disk); in a browser, copies the folder to the page's
// persistent storage in the background.
void PersistDataFolder();

// Worker threads the shared pool may start: none in a browser build without
// threads, where the same work runs on the frame loop.
unsigned WorkerThreads();

// How long a frame may spend on the main thread's queue of posted actions:
// no limit where pools have workers (what is posted is their small answers);
// in a browser build without threads, where the pools' work itself is posted
// there, a slice of the frame, the rest of the work waiting for the next one.
double MainThreadSlice();

}  // namespace engine::host
