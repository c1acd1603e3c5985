/*
 * Turns SDL scancodes into engine keys with a single switch. A key given by name is first turned
 * into a scancode by SDL and then takes the same switch, so the two entry points can not disagree.
 */
#include "platform/sdl/Keys.h"

#include <SDL.h>

namespace engine::sdl {

Key KeyFromScancode(std::int32_t scancode) {
    switch (SDL_Scancode(scancode)) {
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_D: return Key::D;
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:  // a phone's back button
            return Key::Escape;
        case SDL_SCANCODE_SPACE: return Key::Space;
        // The main Return key, Return2 and the keypad's Enter merge here, so callers can not tell
        // them apart.
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_F11: return Key::F11;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_Z: return Key::Z;  // with Ctrl held too: Ctrl+Z
        case SDL_SCANCODE_R: return Key::R;
        default: return Key::None;
    }
}

Key KeyFromScancodeName(const char* name) {
    // SDL answers SDL_SCANCODE_UNKNOWN for a name it does not know, which reaches the default case
    // and gives Key::None, as null does.
    return name ? KeyFromScancode(SDL_GetScancodeFromName(name)) : Key::None;
}

}  // namespace engine::sdl
