/*
 * Turns input events, which may arrive at any moment, into a state that holds still for a whole
 * frame. The feeding methods append to one queue in the shared state, and BeginFrame wipes the
 * per-frame results, settles whether keys are captured, then replays the queue in order. The
 * queries read those results and never look at the queue, so an event has no visible effect until
 * the next BeginFrame. Held keys, the held pointer and its position carry over from frame to
 * frame.
 */
#include "platform/Input.h"

#include <bitset>

namespace engine {

namespace {
constexpr std::size_t kKeys = std::size_t(Key::Count);

// One queue holds both keys and pointer, which keeps their relative order; `key` matters for the
// key kinds and `pointer` for the other.
struct Queued {
    enum class Kind : std::uint8_t { KeyDown, KeyUp, Pointer } kind;
    Key key = Key::None;
    PointerEvent pointer{PointerPhase::Move, {}};
};

struct State {
    std::vector<Queued> queue;
    std::bitset<kKeys> held, down, up;
    std::vector<PointerEvent> pointerEvents;
    bool pointerHeld = false, pointerDown = false, pointerUp = false;
    Vector2 pointerPosition;
    bool captureKeys = false;   // asked for
    bool keysCaptured = false;  // in effect for this frame
    std::vector<Key> capturedDowns;
};

// Built on first use, so it is ready even for a call made during static initialisation.
State& S() {
    static State state;
    return state;
}

// Key values index the bitsets, whose set, reset and test throw past the end; None and Count are
// refused here before they get that far.
bool Valid(Key key) { return key != Key::None && key < Key::Count; }
}  // namespace

void Input::PressKey(Key key) {
    if (Valid(key)) S().queue.push_back({Queued::Kind::KeyDown, key});
}

void Input::ReleaseKey(Key key) {
    if (Valid(key)) S().queue.push_back({Queued::Kind::KeyUp, key});
}

void Input::PointerDown(Vector2 position, bool touch) {
    S().queue.push_back({Queued::Kind::Pointer, Key::None, {PointerPhase::Down, position, touch}});
}

void Input::PointerMove(Vector2 position, bool touch) {
    S().queue.push_back({Queued::Kind::Pointer, Key::None, {PointerPhase::Move, position, touch}});
}

void Input::PointerUp(Vector2 position, bool touch) {
    S().queue.push_back({Queued::Kind::Pointer, Key::None, {PointerPhase::Up, position, touch}});
}

void Input::BeginFrame() {
    State& s = S();
    s.down.reset();
    s.up.reset();
    s.pointerEvents.clear();
    s.pointerDown = s.pointerUp = false;
    s.capturedDowns.clear();
    // Runs once, as capture begins. Releases are skipped during capture, so a key held at this
    // point would otherwise still read as held afterwards.
    if (s.captureKeys && !s.keysCaptured) s.held.reset();
    s.keysCaptured = s.captureKeys;
    for (const Queued& q : s.queue) {
        const std::size_t k = std::size_t(q.key);
        // Pointer events pass through even while keys are captured; captured releases are dropped.
        if (s.keysCaptured && q.kind != Queued::Kind::Pointer) {
            if (q.kind == Queued::Kind::KeyDown) s.capturedDowns.push_back(q.key);
            continue;
        }
        switch (q.kind) {
            case Queued::Kind::KeyDown:
                s.down.set(k);
                s.held.set(k);
                break;
            case Queued::Kind::KeyUp:
                // A release counts only for a key known to be held, so letting go after capture of
                // a key pressed before it reports nothing. Press and release in one frame leave
                // down and up set and held clear.
                if (s.held.test(k)) s.up.set(k);
                s.held.reset(k);
                break;
            case Queued::Kind::Pointer:
                s.pointerEvents.push_back(q.pointer);
                s.pointerPosition = q.pointer.position;
                if (q.pointer.phase == PointerPhase::Down) {
                    s.pointerDown = true;
                    s.pointerHeld = true;
                } else if (q.pointer.phase == PointerPhase::Up) {
                    // An Up without an earlier Down still moves the position and joins the event
                    // list, but is not reported as the end of a press.
                    if (s.pointerHeld) s.pointerUp = true;
                    s.pointerHeld = false;
                }
                break;
        }
    }
    s.queue.clear();
}

void Input::Reset() { S() = State{}; }

void Input::SetKeysCaptured(bool captured) { S().captureKeys = captured; }
bool Input::KeysCaptured() { return S().keysCaptured; }
const std::vector<Key>& Input::CapturedKeyDowns() { return S().capturedDowns; }

bool Input::GetKeyDown(Key key) { return Valid(key) && S().down.test(std::size_t(key)); }
bool Input::GetKeyUp(Key key) { return Valid(key) && S().up.test(std::size_t(key)); }
bool Input::GetKey(Key key) { return Valid(key) && S().held.test(std::size_t(key)); }

const std::array<DirectionKey, 8>& Input::DirectionKeys() {
    static const std::array<DirectionKey, 8> keys = {{
        {Key::A, Direction::Left},
        {Key::S, Direction::Down},
        {Key::D, Direction::Right},
        {Key::W, Direction::Up},
        {Key::Left, Direction::Left},
        {Key::Down, Direction::Down},
        {Key::Right, Direction::Right},
        {Key::Up, Direction::Up},
    }};
    return keys;
}

// Table order decides, not press order: if Left and then D went down in one frame, D is found
// first and the answer is Right.
std::optional<Direction> Input::DirectionKeyDown() {
    for (const DirectionKey& k : DirectionKeys())
        if (GetKeyDown(k.key)) return k.direction;
    return std::nullopt;
}

const std::vector<PointerEvent>& Input::PointerEvents() { return S().pointerEvents; }
bool Input::GetPointerDown() { return S().pointerDown; }
bool Input::GetPointerUp() { return S().pointerUp; }
bool Input::PointerHeld() { return S().pointerHeld; }
Vector2 Input::PointerPosition() { return S().pointerPosition; }

const char* Input::KeyName(Key key) {
    switch (key) {
        case Key::A: return "A";
        case Key::S: return "S";
        case Key::D: return "D";
        case Key::W: return "W";
        case Key::Up: return "Up";
        case Key::Down: return "Down";
        case Key::Left: return "Left";
        case Key::Right: return "Right";
        case Key::Escape: return "Escape";
        case Key::Space: return "Space";
        case Key::Enter: return "Enter";
        case Key::Backspace: return "Backspace";
        case Key::F11: return "F11";
        case Key::Tab: return "Tab";
        case Key::Z: return "Z";
        case Key::R: return "R";
        case Key::None:
        case Key::Count: break;
    }
    return "None";
}

}  // namespace engine
