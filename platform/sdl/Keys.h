#pragma once
// Which physical key is which engine key. Keys are read by position
// (scancodes), so the movement keys sit under the same fingers on every
// keyboard layout.
#include <cstdint>

#include "platform/Input.h"

namespace engine::sdl {

// An SDL scancode to the engine key; Key::None for keys the game does not read.
Key KeyFromScancode(std::int32_t scancode);
// The same for SDL's name of a scancode ("A", "Left", "Return", "Keypad Enter").
Key KeyFromScancodeName(const char* name);

}  // namespace engine::sdl
