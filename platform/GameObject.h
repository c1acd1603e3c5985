#pragma once
// A scene object: a name, an active flag, a transform in a hierarchy, and
// components. Objects are made and owned by a Scene (Scene::CreateObject);
// keep an ObjectRef (Handle<GameObject>) to point at one.
//
// Transform. Local position, local scale and a local rotation about the view
// axis (Euler z, degrees, counter-clockwise positive) relative to the parent.
// The world position goes through the parents' positions, rotations and
// scales; setting it works the local position out through them. World z is
// the parent's z plus the parent's z-scale times the local z (no tilt).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace engine {

class Scene;

class GameObject : public detail::Tracked {
public:
    ~GameObject();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Scene& GetScene() const { return *_scene; }

    // Active flags. SetActive(false) on an object deactivates its whole
    // subtree in the hierarchy: OnDisable reaches each enabled component and
    // every routine of those components ends. SetActive(true) brings back
    // whatever is active in its own right (Awake first for components that
    // never had it, then OnEnable).
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Destroy() was called on this object or one of its parents; it goes at
    // the end of the frame.
    bool IsDestroyPending() const { return _pendingDestroy; }
    // Marked to survive Scene::Clear (Scene::KeepOnSceneChange, which makes it a root).
    bool KeptOnSceneChange() const { return _keepOnLoad; }

    // Hierarchy.
    GameObject* Parent() const { return _parent; }
    // Moves the object under `parent` (nullptr: to the scene root), last among
    // its siblings. keepWorldPosition keeps its world position, rotation and
    // scale (as far as the new parent allows); otherwise the local values are
    // kept. Refused with an error when `parent` is the object itself, one of
    // its children, or belongs to another scene.
    void SetParent(GameObject* parent, bool keepWorldPosition = true);
    std::size_t ChildCount() const { return _children.size(); }
    GameObject* Child(std::size_t index) const { return index < _children.size() ? _children[index] : nullptr; }
    const std::vector<GameObject*>& Children() const { return _children; }
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    // A descendant by name path, as "Body/Circle" (inactive ones included).
    GameObject* FindChild(std::string_view path) const;
    GameObject& Root();
    bool IsChildOf(const GameObject& ancestor) const;  // true for itself too
    // "Root/Parent/Name", for log lines.
    std::string Path() const;

    // Transform, local.
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position) { _localPosition = position; }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) { _localScale = scale; }
    float LocalEulerZ() const { return _localEulerZ; }
    void SetLocalEulerZ(float degrees) { _localEulerZ = degrees; }
    // Turns the object about its view axis by `degrees` (adds to Euler z).
    void RotateZ(float degrees) { _localEulerZ += degrees; }

    // Transform, world.
    Vector3 Position() const;
    void SetPosition(Vector3 position);
    float EulerZ() const;  // sum of the Euler z of the chain
    void SetEulerZ(float degrees);
    Vector3 WorldScale() const;  // product of the scales of the chain
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // Components. AddComponent constructs T with the arguments, attaches it,
    // and calls Awake then OnEnable at once when the object is active in the
    // hierarchy (to set fields before Awake, add to an inactive object and
    // activate it afterwards).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
        return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first. Inactive objects
    // are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : _children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    std::size_t ComponentCount() const { return _components.size(); }
    Component* ComponentAt(std::size_t index) const {
        return index < _components.size() ? _components[index].get() : nullptr;
    }

    // Routines of every component on this object (not its children).
    bool HasPendingRoutines() const;
    void StopAllRoutines();

private:
    friend class Scene;
    friend class detail::SceneOps;
    GameObject(Scene& scene, std::string name);
    Component& Attach(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* child : _children) child->CollectInChildren(out, includeInactive);
    }

    std::string _name;
    Scene* _scene;
    GameObject* _parent = nullptr;
    std::vector<GameObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Vector3 _localPosition;
    Vector3 _localScale{1.0f, 1.0f, 1.0f};
    float _localEulerZ = 0.0f;
    std::size_t _sceneIndex = 0;  // slot in the scene's object list
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _pendingDestroy = false;
    bool _keepOnLoad = false;
};

template <class T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _object->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
