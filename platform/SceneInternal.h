#pragma once
// Engine-internal: the lifecycle steps shared by Scene, GameObject and
// Component. Not for game code.
#include "platform/Scene.h"

namespace engine::detail {

// Counts engine calls into game code in progress, so that nothing frees an
// object while a hook or routine of it may still be on the stack.
class HookScope {
public:
    explicit HookScope(Scene& scene);
    ~HookScope();
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

private:
    Scene& _scene;
};

class SceneOps {
public:
    // Brings the component's Awake / OnEnable / OnDisable in line with its
    // object's active state and its enabled switch.
    static void Refresh(Component& component);
    // Recomputes active-in-hierarchy below a change; components that go
    // inactive lose their routines.
    static void UpdateHierarchy(GameObject& object, bool parentActive);
    static void MarkPending(GameObject& object);
    // The destroy queue, now.
    static void Flush(Scene& scene);
    static RoutineScheduler& Routines(Scene& scene);
    static int& HookDepth(Scene& scene);

private:
    static void DestroyComponentNow(Scene& scene, Component& component);
    static void DestroyObjectNow(Scene& scene, GameObject& object);
    static void Collect(GameObject& object, std::vector<GameObject*>& out);
};

}  // namespace engine::detail
