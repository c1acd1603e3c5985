#pragma once
// SDL's events to the engine: keys to the engine's key state, mouse and touch
// to its one pointer (in logical canvas pixels, through the letterbox), and
// the window's and the phone's application events to the scene's focus,
// pause and quit notifications.
//
//   focus gained / lost                     -> SendApplicationFocus(true / false)
//   minimised, SDL_APP_WILLENTERBACKGROUND,
//   SDL_APP_DIDENTERBACKGROUND              -> (focus lost, then) SendApplicationPause(true)
//   restored, SDL_APP_WILLENTERFOREGROUND,
//   SDL_APP_DIDENTERFOREGROUND              -> SendApplicationPause(false) (then focus gained)
//   SetHidden(true / false) (a browser page  -> as going to the background / coming back
//   hidden or shown, told by the page)
//   window closed, SDL_QUIT, SDL_APP_TERMINATING -> a quit request; the window
//                                              sends SendApplicationQuit once, as it closes
//
// Each notification is sent only when the state changes, so the several SDL
// events of one change (a phone sends WILL and DID) make one notification.
// Key repeats of a held key are not new key-downs.
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/Math.h"
#include "platform/sdl/ScreenSpace.h"

union SDL_Event;

namespace engine {
class Scene;
}

namespace engine::sdl {

class EventRouter {
public:
    explicit EventRouter(Scene& scene);

    // The window's size in its own units (mouse positions) and in pixels
    // (drawing; touch positions are fractions of it). They differ on a
    // high-DPI screen. The scene's canvas is laid out over all of those
    // pixels, bars included, where the pointer reaches it.
    void SetGeometry(PixelSize window, PixelSize pixels);

    void Handle(const SDL_Event& event);
    // The page was hidden or shown again (a browser tells it at once, not
    // through SDL's queue, which is read only when frames run again).
    void SetHidden(bool hidden);

    // Requests for the window, each taken once.
    bool QuitRequested() const { return _quit; }
    bool TakeFullscreenToggle() { return std::exchange(_toggleFullscreen, false); }
    bool TakeGeometryChange() { return std::exchange(_geometryChanged, false); }

    bool Focused() const { return _focused; }
    bool Paused() const { return _paused; }
    // Told when the application goes to the background or comes back (the
    // window holds the sound meanwhile).
    std::function<void(bool paused)> onPause;
    // False: keys (but F11), mouse and touch are dropped, not passed to the
    // engine's input (a window that only shows what a script plays).
    bool passPlayerInput = true;

    // A mouse position (window units) or a touch position (0..1 of the window)
    // to logical canvas pixels.
    Vector2 MouseToLogical(float x, float y) const;
    Vector2 TouchToLogical(float fx, float fy) const;

private:
    void SetFocus(bool focused);
    void SetPaused(bool paused);

    Scene& _scene;
    PixelSize _window{LogicalWidth / 2, LogicalHeight / 2};
    PixelSize _pixels{LogicalWidth / 2, LogicalHeight / 2};
    bool _focused = true;
    bool _paused = false;
    bool _quit = false;
    bool _toggleFullscreen = false;
    bool _geometryChanged = false;
    bool _touching = false;
    std::int64_t _finger = 0;  // the touch that drives the pointer
    bool _mouseDown = false;
};

}  // namespace engine::sdl
