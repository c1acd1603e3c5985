#pragma once
// Weak handles to scene objects and components.
//
// Everything that points at a GameObject or a Component holds a Handle: it
// reads as empty once its target has been destroyed (at the end of the frame
// in which Destroy was called). "If its scene object still exists" is written
//     if (auto* rock = _rock.Get()) ...      or      if (_rock) ...
// A Handle may be declared with a forward-declared T; making one from a
// pointer needs the complete type.
//
// `->` and `*` are for a target known to be there: on an empty handle or a
// destroyed target they stop the program with a message naming the type
// (a fault in the code, never a state to carry on from); test first, or use
// Get(), where the target may be gone.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace engine {

class GameObject;

namespace detail {

// Shared between an engine object and the handles to it; cleared on destroy.
struct LifeToken {
    bool alive = true;
};

// Stops the program: `->` or `*` on a handle whose target is gone (`wasSet`)
// or that never had one. `type` is the target's type as typeid names it.
[[noreturn]] void UnusableHandle(const char* type, bool wasSet);

// Base of GameObject and Component: owns the life token handles watch.
class Tracked {
public:
    Tracked() : _life(std::make_shared<LifeToken>()) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    ~Tracked() { _life->alive = false; }

    const std::shared_ptr<LifeToken>& Life() const { return _life; }
    bool Alive() const { return _life->alive; }
    // Engine use: empties every handle to this object (the scene calls it when
    // the destroy takes effect).
    void MarkDestroyed() { _life->alive = false; }

private:
    std::shared_ptr<LifeToken> _life;
};

}  // namespace detail

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT: implicit by design
    Handle(T* target) : _target(target) {  // NOLINT
        if (target) _life = target->Life();
    }
    Handle(T& target) : Handle(&target) {}  // NOLINT

    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Handle(const Handle<U>& other) : _target(other.Raw()), _life(other.Token()) {}  // NOLINT

    // The target, or nullptr once it has been destroyed (or when never set).
    T* Get() const { return (_life && _life->alive) ? _target : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    void Reset() {
        _target = nullptr;
        _life.reset();
    }

    // Two handles are equal when they name the same target (empty handles,
    // including ones whose target is gone, are all equal).
    template <class U>
    bool operator==(const Handle<U>& o) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(o.Get());
    }
    bool operator==(const T* p) const { return Get() == p; }

    // A handle of a derived type when the target is one, else empty.
    template <class U>
    Handle<U> As() const {
        return Handle<U>(dynamic_cast<U*>(Get()));
    }

    // For conversions between handle types; not for game code.
    T* Raw() const { return _target; }
    const std::shared_ptr<detail::LifeToken>& Token() const { return _life; }

private:
    T* Checked() const {
        if (T* target = Get()) return target;
        detail::UnusableHandle(typeid(T).name(), _life != nullptr);
    }

    T* _target = nullptr;
    std::shared_ptr<detail::LifeToken> _life;
};

using ObjectRef = Handle<GameObject>;

}  // namespace engine
