#pragma once
// The base of every behaviour and every piece of data attached to a scene
// object.
//
// Hooks, in the order a component meets them:
//   Awake       once, when it is added to an object that is active in the
//               hierarchy, or else when that object first becomes active;
//   OnEnable    each time it becomes active and enabled (right after Awake
//               the first time);
//   Start       once, at the start of the first frame in which it is active
//               and enabled, before its first Update;
//   Update      every frame while active and enabled;
//   LateUpdate  every frame while active and enabled, after all Updates,
//               routines and tweens of the frame;
//   OnDisable   when it stops being active and enabled (disabled, object or a
//               parent deactivated, or about to be destroyed);
//   OnDestroy   when the destroy takes effect, at the end of the frame (only
//               for a component that had its Awake).
// OnApplicationFocus/Pause/Quit reach every component that is active and
// enabled (Scene::SendApplicationFocus and its siblings).
//
// SetEnabled(false) stops the per-frame hooks; it does not stop routines.
// Deactivating the object (or a parent) or destroying the component ends its
// routines.
//
// A component with a routine:
//
//     #include "platform/Routine.h"
//     class Blinker : public engine::Component {
//     protected:
//         void Start() override { _blink = StartRoutine(Blink()); }
//     private:
//         engine::Routine Blink() {
//             while (true) {
//                 Object().SetActive(...);          // whatever the routine does
//                 co_await engine::WaitSeconds{0.25f};
//             }
//         }
//         engine::RoutineHandle _blink;
//     };
#include <cstdint>
#include <string_view>

#include "platform/Handle.h"

namespace engine {

class GameObject;
class Scene;
class Time;
class Tweens;
class Routine;

namespace detail {
class RoutineScheduler;
class SceneOps;
}  // namespace detail

// Names one started routine; empty when nothing was started.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Component : public detail::Tracked {
public:
    Component() = default;
    virtual ~Component() = default;

    // The object this component is attached to.
    GameObject& Object() const { return *_object; }
    Scene& GetScene() const;
    const Time& GetTime() const;
    Tweens& GetTweens() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Shorthands for the same calls on Object() (defined in GameObject.h).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Routines. StartRoutine runs the routine at once up to its first wait
    // and returns a handle to it; the handle is empty (and a warning logged)
    // when the object is inactive, as an inactive object runs no routines.
    RoutineHandle StartRoutine(Routine routine);
    // Ends that routine (no effect when it has already ended or belongs to
    // another component). A routine may stop itself: it then ends at its next
    // wait.
    void StopRoutine(RoutineHandle routine);
    void StopAllRoutines();
    bool IsRoutinePending(RoutineHandle routine) const;
    // Whether any routine started on this component has not ended yet.
    bool HasPendingRoutines() const { return _pendingRoutines > 0; }
    int PendingRoutineCount() const { return int(_pendingRoutines); }

    // Destroys this component at the end of the frame (Scene::Destroy).
    void DestroySelf();
    bool IsDestroyPending() const { return _pendingDestroy; }

protected:
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class detail::RoutineScheduler;
    friend class detail::SceneOps;

    GameObject* _object = nullptr;
    std::size_t _slot = 0;  // index in the scene's update list
    std::uint32_t _pendingRoutines = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableNotified = false;  // OnEnable delivered, OnDisable not yet
    bool _pendingDestroy = false;
};

}  // namespace engine

#include "platform/GameObject.h"
