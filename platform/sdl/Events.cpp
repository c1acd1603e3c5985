/*
 * Turns SDL events into engine input, scene notifications and requests kept as flags. Handle is
 * the entry for queued events, and SetHidden does the same for a page. Focus and pause go through
 * SetFocus and SetPaused, which drop calls that change nothing. Quit, fullscreen and geometry
 * flags wait until they are asked for. SetGeometry has to be called when the size changes, since
 * pointer positions are converted with the sizes it stored.
 */
#include "platform/sdl/Events.h"

#include <SDL.h>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/sdl/Keys.h"
#include "platform/ui/UiSystem.h"

namespace engine::sdl {

EventRouter::EventRouter(Scene& scene) : _scene(scene) {}

void EventRouter::SetGeometry(PixelSize window, PixelSize pixels) {
    _window = window;
    _pixels = pixels;
    // The world is letterboxed to 9:16; the canvas covers the whole window.
    _scene.Ui().SetScreenPixels(pixels.width, pixels.height);
}

Vector2 EventRouter::MouseToLogical(float x, float y) const {
    // With a window 540 units wide and 1080 pixels, x 100 becomes 200. A window size of zero falls
    // back to a scale of 1, which avoids a division by zero.
    const float sx = _window.width > 0 ? float(_pixels.width) / float(_window.width) : 1.0f;
    const float sy = _window.height > 0 ? float(_pixels.height) / float(_window.height) : 1.0f;
    return WindowToLogical({x * sx, y * sy}, Letterbox(_pixels));
}

Vector2 EventRouter::TouchToLogical(float fx, float fy) const {
    return WindowToLogical({fx * float(_pixels.width), fy * float(_pixels.height)}, Letterbox(_pixels));
}

void EventRouter::SetFocus(bool focused) {
    if (focused == _focused) return;
    _focused = focused;
    _scene.SendApplicationFocus(focused);
}

void EventRouter::SetPaused(bool paused) {
    if (paused == _paused) return;
    // The state is stored before the callbacks, so Paused() already gives the new value inside
    // them.
    _paused = paused;
    Log::Info(paused ? "Window: paused (in the background)" : "Window: resumed");
    if (onPause) onPause(paused);
    _scene.SendApplicationPause(paused);
}

void EventRouter::SetHidden(bool hidden) {
    // Focus goes before the pause and returns after the resume, the same order as for the
    // application events in Handle.
    if (hidden) {
        SetFocus(false);
        SetPaused(true);
    } else {
        SetPaused(false);
        SetFocus(true);
    }
}

void EventRouter::Handle(const SDL_Event& e) {
    // With player input off, key, mouse and touch events end here, apart from noting a first press
    // of F11. Window and application events go on to the main switch.
    if (!passPlayerInput) {
        switch (e.type) {
            case SDL_KEYDOWN:
                if (!e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11) _toggleFullscreen = true;
                return;
            case SDL_KEYUP:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONUP:
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                return;
            default:
                break;
        }
    }
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            _quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            SetFocus(false);
            SetPaused(true);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            SetFocus(true);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: SetFocus(false); break;
                // Focus isn't touched here: it follows its own events.
                case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    SetPaused(false);
                    // Stays set until TakeGeometryChange, so a burst of size events can be
                    // answered by one update.
                    _geometryChanged = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    _geometryChanged = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE: _quit = true; break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.scancode == SDL_SCANCODE_F11) _toggleFullscreen = true;
            Input::PressKey(KeyFromScancode(e.key.keysym.scancode));
            break;
        case SDL_KEYUP:
            Input::ReleaseKey(KeyFromScancode(e.key.keysym.scancode));
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also send mouse events made from touches, marked SDL_TOUCH_MOUSEID. They are
            // skipped because the finger cases handle the touch; otherwise it would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            _mouseDown = true;
            Input::PointerDown(MouseToLogical(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::PointerMove(MouseToLogical(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press that was passed on, so a press dropped by
            // `passPlayerInput` gets no stray release.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !_mouseDown) break;
            _mouseDown = false;
            Input::PointerUp(MouseToLogical(float(e.button.x), float(e.button.y)));
            break;
        case SDL_FINGERDOWN:
            if (_touching) break;  // one pointer: the first finger down
            _touching = true;
            // Later fingers are ignored until this one lifts, and their motion and release fail
            // the id test.
            _finger = std::int64_t(e.tfinger.fingerId);
            Input::PointerDown(TouchToLogical(e.tfinger.x, e.tfinger.y), true);
            break;
        case SDL_FINGERMOTION:
            if (_touching && std::int64_t(e.tfinger.fingerId) == _finger)
                Input::PointerMove(TouchToLogical(e.tfinger.x, e.tfinger.y), true);
            break;
        case SDL_FINGERUP:
            if (!_touching || std::int64_t(e.tfinger.fingerId) != _finger) break;
            _touching = false;
            Input::PointerUp(TouchToLogical(e.tfinger.x, e.tfinger.y), true);
            break;
        default:
            break;
    }
}

}  // namespace engine::sdl
