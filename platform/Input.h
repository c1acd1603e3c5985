#pragma once
// The engine's input state: keys and one pointer (mouse or touch), headless.
//
// Events are fed by a window backend, a tool or a test (PressKey,
// PointerDown, ...) and wait in a queue; BeginFrame, called once at the start
// of every frame, clears the last frame's "went down / went up" state and
// applies the queued events, in order, to the new frame. A key pressed and
// released between two frames therefore reads as down (and up) in the next
// frame, and the queries below describe the current frame until the next
// BeginFrame. The window backend calls BeginFrame from the scene's input
// hook after pumping its events; headless, set the hook yourself:
//
//     scene.SetInputHook([] { engine::Input::BeginFrame(); });
//     engine::Input::PressKey(engine::Key::D);
//     driver.Step();   // GetKeyDown(Key::D) is true during this frame only
//
// Directions. The game tests A, S, D and W first and then the arrow keys,
// in that order (DirectionKeys); DirectionKeyDown() does exactly that.
//
// Pointer positions are in the canvas's logical space: 1080 x 1920, origin
// at the top left, y down. A press in a letterbox bar lies outside that
// rectangle, on the part of the canvas that reaches over the bar
// (ui::RootRect). Main thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/Math.h"

namespace engine {

enum class Key : std::uint8_t {
    None,
    A, S, D, W,
    Up, Down, Left, Right,
    Escape, Space, Enter, Backspace, F11, Tab,
    Z, R,
    Count
};

enum class Direction : std::uint8_t { Up, Down, Left, Right };

struct DirectionKey {
    Key key;
    Direction direction;
};

enum class PointerPhase : std::uint8_t { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase;
    Vector2 position;  // logical canvas pixels
    bool touch = false;  // a finger (no hover before or after it), not a mouse
};

class Input {
public:
    // Feeding (queued until the next BeginFrame).
    static void PressKey(Key key);
    static void ReleaseKey(Key key);
    static void PointerDown(Vector2 position, bool touch = false);
    static void PointerMove(Vector2 position, bool touch = false);
    static void PointerUp(Vector2 position, bool touch = false);

    // Starts a frame: forgets the last frame's events, applies the queued ones.
    static void BeginFrame();
    // Forgets everything, held keys and the queue included (tests).
    static void Reset();

    // Keys, for the current frame.
    static bool GetKeyDown(Key key);  // went down in this frame
    static bool GetKeyUp(Key key);    // went up in this frame
    static bool GetKey(Key key);      // held at the end of this frame's events

    // A, S, D, W, then the arrows: the order in which the game tests keys.
    static const std::array<DirectionKey, 8>& DirectionKeys();
    // The two halves of that table: the letters, and the arrows.
    static std::span<const DirectionKey, 4> DirectionLetters() { return std::span(DirectionKeys()).first<4>(); }
    static std::span<const DirectionKey, 4> DirectionArrows() { return std::span(DirectionKeys()).last<4>(); }
    // The direction of the first key of DirectionKeys that went down in this frame.
    static std::optional<Direction> DirectionKeyDown();

    // Pointer, for the current frame.
    static const std::vector<PointerEvent>& PointerEvents();  // this frame's, in order
    static bool GetPointerDown();   // a press began in this frame
    static bool GetPointerUp();     // a press ended in this frame
    static bool PointerHeld();      // pressed at the end of this frame's events
    static Vector2 PointerPosition();  // the last known position

    // A full-screen layer over the game (a test advertisement) takes the keys:
    // while they are captured, presses never reach the frame's key state
    // (nothing goes down, keys held before read as released) and are kept
    // for the layer instead. A change applies from the next BeginFrame.
    static void SetKeysCaptured(bool captured);
    static bool KeysCaptured();
    // The keys that went down in this frame while captured, in order.
    static const std::vector<Key>& CapturedKeyDowns();

    // A readable name for log lines and tests ("A", "Left", "F11").
    static const char* KeyName(Key key);
};

}  // namespace engine
