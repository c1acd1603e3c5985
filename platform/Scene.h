#pragma once
// The scene: it owns every scene object, runs the frame loop and holds the
// clock, the routines, the tweens and the audio of its world.
//
// One frame (Scene::Frame):
//   1. the clock advances; the audio backend is told the new time;
//   2. input: the input hook, then the actions posted to the main thread,
//      then the UI's routing of pointer and keys (ui/UiSystem.h);
//   3. Start for components that have not had it, then Update;
//   4. routines whose wait is over resume, in the order they became due
//      (ties in the order they were started);
//   5. tweens advance;
//   6. LateUpdate;
//   7. the destroy queue: objects and components given to Destroy go, with
//      OnDisable/OnDestroy, their routines end and handles to them read empty;
//   8. the settings written during the frame are saved, in one save
//      (Settings::Current().Flush());
//   9. draw: the draw list (the world, then the canvases) goes to the draw
//      backend (the null backend by default).
// Tests and tools drive frames with FixedStepDriver (FrameDriver.h), the
// game with RealTimeDriver.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace engine {

class Tweens;
class AudioSystem;
class Camera;
struct DrawList;
class DrawBackend;

namespace detail {
class RoutineScheduler;
class SceneOps;
}  // namespace detail
namespace ui {
class UiSystem;
}

class Scene {
public:
    Scene();
    // Destroys every object (with OnDisable/OnDestroy) and ends every routine.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Objects. A new object is active, at the local origin of its parent
    // (the scene root when parent is null), last among its siblings.
    GameObject& CreateObject(std::string name = "GameObject", GameObject* parent = nullptr);
    // Marks the object (with its subtree) or the component for destruction at
    // the end of the frame. Null and repeated calls are ignored.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Runs the destroy queue now when no frame and no hook or routine is
    // running (tools and tests); returns false, leaving the queue to the end
    // of the frame, otherwise.
    bool FlushDestroyed();
    // Keeps the object (with its subtree) through Clear. An object under a
    // parent moves to the top of the scene first, keeping its world position,
    // so that Clear still takes the rest of the parent's tree.
    void KeepOnSceneChange(GameObject& object);
    // The scene change: destroys every root object not kept. Takes effect at
    // once between frames, else at the end of the current frame.
    void Clear();

    // The first active object with that name, depth first from the roots in
    // order; a name with '/' is a path from a root ("UI/Panel/Button", which
    // may pass through inactive objects).
    GameObject* Find(std::string_view nameOrPath) const;
    const std::vector<GameObject*>& Roots() const { return _roots; }
    std::size_t ObjectCount() const { return _objects.size(); }
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (auto* c : _components)
            if (c && (includeInactive || c->Object().ActiveInHierarchy()))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto* c : _components)
            if (c && (includeInactive || c->Object().ActiveInHierarchy()))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    // Every live component, in the order they were added.
    const std::vector<Component*>& AllComponents() const { return _components; }

    // The frame loop (see the top of this file). unscaledDelta is the frame's
    // duration in seconds, already clamped by the driver.
    void Frame(double unscaledDelta);
    bool InFrame() const { return _inFrame; }

    // Steps one part of the scene on its own, at once: frames of `step`
    // seconds in which only the components on objects that `inPart` accepts
    // have Start, Update, their routines and LateUpdate, only tweens of those
    // objects advance, and no sound starts. It stops when `done` answers true
    // (asked before each frame) or after `maxSeconds`, and answers whether
    // `done` came true. The clock is then set back: for the rest of the scene
    // no time has passed, and the part's pending waits and tweens move back
    // with it. Objects destroyed meanwhile go at the end of the current frame
    // (or at once between frames); until then they are left out of the part.
    // Callable from inside a frame (a key press, a button), not from a routine
    // or a tween of the part itself.
    bool StepPart(const std::function<bool(const GameObject&)>& inPart, double step,
                  const std::function<bool()>& done, double maxSeconds);

    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    Tweens& GetTweens() { return *_tweens; }
    AudioSystem& GetAudio() { return *_audio; }
    // The scene's UI: its canvases' layout, pointer and key routing, drawing.
    ui::UiSystem& Ui() { return *_ui; }
    const ui::UiSystem& Ui() const { return *_ui; }

    // Routines pending in the whole scene.
    std::size_t PendingRoutineCount() const;
    // Real seconds until the next frame has timed work to do: 0 while a tween
    // runs or a routine waits for the next frame (or is due), the time to the
    // earliest timed wait otherwise (through the time scale), or `none` when
    // nothing is timed (a time scale of 0 holds every timed wait).
    double SecondsToNextDue(double none) const;

    // Application notifications, delivered to every active and enabled
    // component in the order they were added. Pause and quit then save the
    // pending settings at once.
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Drawing. The camera is the first active and enabled Camera component.
    Camera* MainCamera() const;
    void BuildDrawList(DrawList& out) const;
    // nullptr restores the null backend. The backend must outlive the scene
    // or be replaced first.
    void SetDrawBackend(DrawBackend* backend);
    // Adds to the canvas part of each draw list, after the UI's canvases
    // (tools and tests that draw straight into the canvas).
    void SetCanvasBuilder(std::function<void(DrawList&)> builder) { _canvasBuilder = std::move(builder); }
    // Called first in every frame (set by the window backend to pump input).
    void SetInputHook(std::function<void()> hook) { _inputHook = std::move(hook); }

private:
    friend class GameObject;
    friend class Component;
    friend class detail::SceneOps;

    std::vector<std::unique_ptr<GameObject>> _objects;  // ownership, any order
    std::vector<GameObject*> _roots;                     // in order
    std::vector<Component*> _components;                 // update order; null while being removed
    std::vector<GameObject*> _destroyObjects;
    std::vector<Component*> _destroyComponents;
    Time _time;
    std::unique_ptr<detail::RoutineScheduler> _routines;
    std::unique_ptr<Tweens> _tweens;
    std::unique_ptr<AudioSystem> _audio;
    std::unique_ptr<ui::UiSystem> _ui;
    std::unique_ptr<DrawBackend> _nullBackend;
    std::unique_ptr<DrawList> _drawList;
    DrawBackend* _backend = nullptr;
    std::function<void(DrawList&)> _canvasBuilder;
    std::function<void()> _inputHook;
    int _hookDepth = 0;  // engine calls into components or routines in progress
    bool _inFrame = false;
};

}  // namespace engine
