/*
 * Keeps a tree of game objects with components and drives it one frame at a time. Activity flows
 * down the tree through UpdateHierarchy, and Refresh turns each change into Awake, OnEnable and
 * OnDisable. Destruction has two stages: Destroy marks a subtree and queues it, and Flush later
 * runs the closing hooks and frees the memory, so pointers held by running game code stay usable
 * until then. Frame fixes the order of a frame: clock, input, Start, Update, routines, tweens,
 * LateUpdate, flush, draw. StepPart runs a similar loop for a chosen part of the scene and then
 * puts the clock back.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <cmath>

#include "platform/Audio.h"
#include "platform/DrawList.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/RoutineScheduler.h"
#include "platform/SceneInternal.h"
#include "platform/Settings.h"
#include "platform/Threads.h"
#include "platform/Tween.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace detail {

// Counts how deep the scene is inside game callbacks. While the count is above zero FlushDestroyed
// refuses to run, so a component is not deleted from under its own hook.
HookScope::HookScope(Scene& scene) : _scene(scene) { ++SceneOps::HookDepth(_scene); }
HookScope::~HookScope() { --SceneOps::HookDepth(_scene); }

RoutineScheduler& SceneOps::Routines(Scene& scene) { return *scene._routines; }
int& SceneOps::HookDepth(Scene& scene) { return scene._hookDepth; }

// Brings a component's hooks in line with its current state. Awake depends only on the object
// being active, so a disabled component on an active object still gets it, once. The flags are set
// before the hooks are called: if OnEnable disables its own component, the nested Refresh finds
// _enableNotified true and sends the matching OnDisable.
void SceneOps::Refresh(Component& c) {
    GameObject& object = *c._object;
    Scene& scene = *object._scene;
    if (object._activeInHierarchy && !c._awoken) {
        c._awoken = true;
        HookScope scope(scene);
        c.Awake();
    }
    // Worked out after Awake, not before, because Awake may disable the component or deactivate
    // its object; OnEnable is then left out.
    const bool want = c._awoken && c._object->_activeInHierarchy && c._enabled;
    if (want && !c._enableNotified) {
        c._enableNotified = true;
        HookScope scope(scene);
        c.OnEnable();
    } else if (!want && c._enableNotified) {
        c._enableNotified = false;
        HookScope scope(scene);
        c.OnDisable();
    }
}

// Pushes an activity change down the tree. An object whose effective state stays the same ends the
// walk there: a child switched off by itself stays off when its parent comes on, and nothing below
// it is visited.
void SceneOps::UpdateHierarchy(GameObject& object, bool parentActive) {
    const bool active = parentActive && object._activeSelf;
    if (active == object._activeInHierarchy) return;
    object._activeInHierarchy = active;
    // Indexed, with the size read again on each pass, because a hook may attach another component
    // and make the vector reallocate.
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        Refresh(c);
        // Comes after Refresh, so OnDisable runs before the routines end. Disabling just the
        // component goes through Refresh alone and does not reach this line.
        if (!active) object._scene->_routines->StopAll(c);
    }
    // A component's hook may move a child away (KeepOnSceneChange in Awake):
    // the children as they were are visited, each only while still a child.
    if (object._children.empty()) return;
    const std::vector<GameObject*> children(object._children);
    // Passes the object's state as it is now, not the local copy, since a hook of an earlier child
    // may have switched this object again.
    for (GameObject* child : children)
        if (child->_parent == &object) UpdateHierarchy(*child, object._activeInHierarchy);
}

// Marks the whole subtree at once, so that a later Destroy on anything inside it returns early and
// is not queued a second time.
void SceneOps::MarkPending(GameObject& object) {
    object._pendingDestroy = true;
    for (auto* child : object._children) MarkPending(*child);
}

// Lists parents before their children. DestroyObjectNow walks the result backwards to free
// children first.
void SceneOps::Collect(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (auto* child : object._children) Collect(*child, out);
}

// Removes one component while its object lives on. The hooks run first, with the component still
// attached, and OnDestroy goes only to a component that had Awake.
void SceneOps::DestroyComponentNow(Scene& scene, Component& c) {
    if (c._enableNotified) {
        c._enableNotified = false;
        HookScope scope(scene);
        c.OnDisable();
    }
    if (c._awoken) {
        HookScope scope(scene);
        c.OnDestroy();
    }
    // After the hooks, so that routines started in OnDisable or OnDestroy are ended too.
    scene._routines->StopAll(c);
    c.MarkDestroyed();
    // The slot is emptied, not erased: erasing would shift the entries behind it and make their
    // _slot values wrong. Flush closes the gaps at the end.
    scene._components[c._slot] = nullptr;
    auto& list = c._object->_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);  // deletes the component
}

// Destroys a whole subtree in two passes: first the hooks for all collected objects, then the
// teardown. An OnDestroy can therefore still reach other objects of the subtree, as none has been
// freed yet.
void SceneOps::DestroyObjectNow(Scene& scene, GameObject& root) {
    std::vector<GameObject*> objects;
    Collect(root, objects);
    // Hooks first, while everything is still in place.
    for (GameObject* o : objects) {
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            if (c._enableNotified) {
                c._enableNotified = false;
                HookScope scope(scene);
                c.OnDisable();
            }
        }
        // A second loop, so that the components of an object have had OnDisable before the first
        // of them gets OnDestroy.
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            if (c._awoken) {
                HookScope scope(scene);
                c.OnDestroy();
            }
        }
    }
    // The hooks may have changed the subtree: take it again.
    objects.clear();
    Collect(root, objects);
    for (GameObject* o : objects) {
        for (auto& c : o->_components) {
            scene._routines->StopAll(*c);
            c->MarkDestroyed();
            scene._components[c->_slot] = nullptr;
        }
        o->MarkDestroyed();
    }
    // Unhook the root from the hierarchy.
    if (GameObject* parent = root._parent) {
        // Only the root has to leave a list that survives; the links inside the subtree go away
        // with their objects.
        auto& siblings = parent->_children;
        if (auto it = std::find(siblings.begin(), siblings.end(), &root); it != siblings.end()) siblings.erase(it);
    } else {
        auto& roots = scene._roots;
        if (auto it = std::find(roots.begin(), roots.end(), &root); it != roots.end()) roots.erase(it);
    }
    // Free them (children first; order does not matter as nothing refers back).
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        GameObject* o = *it;
        const std::size_t index = o->_sceneIndex;
        auto& all = scene._objects;
        // Removes in constant time by swapping with the last entry. With five objects and index 2,
        // the object at 4 moves to 2, its _sceneIndex becomes 2, and pop_back deletes the one now
        // at the end. _objects therefore has no lasting order.
        if (index != all.size() - 1) {
            std::swap(all[index], all.back());
            all[index]->_sceneIndex = index;
        }
        all.pop_back();  // deletes the object and its components
    }
}

void SceneOps::Flush(Scene& scene) {
    // Repeats until both queues are empty, because OnDisable and OnDestroy may call Destroy again.
    while (!scene._destroyComponents.empty() || !scene._destroyObjects.empty()) {
        // The queue is moved out before it is walked, so that a Destroy call from a hook goes into
        // a fresh list and does not disturb this loop.
        auto components = std::move(scene._destroyComponents);
        scene._destroyComponents.clear();
        for (Component* c : components)
            if (!c->_object->_pendingDestroy) DestroyComponentNow(scene, *c);  // else it goes with its object
        auto objects = std::move(scene._destroyObjects);
        scene._destroyObjects.clear();
        // Only the topmost of each marked subtree: the others go with it.
        std::vector<GameObject*> tops;
        // If a child and then its parent were destroyed in the same frame, both are queued. The
        // child's parent is pending, so only the parent is kept here and the child is not freed
        // twice.
        for (GameObject* o : objects)
            if (!o->_parent || !o->_parent->_pendingDestroy) tops.push_back(o);
        for (GameObject* o : tops) DestroyObjectNow(scene, *o);
    }
    // Close the gaps in the update list.
    auto& list = scene._components;
    // Compacts in place and keeps the order, so components go on updating in the order they were
    // attached. For example [A, null, B] becomes [A, B], and B's slot changes from 2 to 1.
    std::size_t w = 0;
    for (std::size_t r = 0; r < list.size(); ++r)
        if (list[r]) {
            list[r]->_slot = w;
            list[w++] = list[r];
        }
    list.resize(w);
}

}  // namespace detail

using detail::HookScope;
using detail::SceneOps;

// ---- Component ----------------------------------------------------------

Scene& Component::GetScene() const { return _object->GetScene(); }
const Time& Component::GetTime() const { return _object->GetScene().GetTime(); }
Tweens& Component::GetTweens() const { return _object->GetScene().GetTweens(); }

// On an inactive object this only records the flag; OnEnable follows when the object becomes
// active.
void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    SceneOps::Refresh(*this);
}

bool Component::IsActiveAndEnabled() const { return _enabled && _object->ActiveInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetScene()._routines->Start(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle routine) { GetScene()._routines->Stop(*this, routine); }
void Component::StopAllRoutines() { GetScene()._routines->StopAll(*this); }
bool Component::IsRoutinePending(RoutineHandle routine) const {
    return GetScene()._routines->IsPending(*this, routine);
}
// Only queues the component, so the calling method can carry on using its own members until it
// returns.
void Component::DestroySelf() { GetScene().Destroy(this); }

// ---- GameObject ---------------------------------------------------------

GameObject::GameObject(Scene& scene, std::string name) : _name(std::move(name)), _scene(&scene) {}
GameObject::~GameObject() = default;

// Sets the object's own switch. Under an inactive parent the effective state does not change, so
// no hooks run until the parent becomes active.
void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    SceneOps::UpdateHierarchy(*this, _parent ? _parent->_activeInHierarchy : true);
}

// Takes ownership and registers the component before Refresh, so Awake already sees it attached.
// On an active object Awake has run before this returns, and so has OnEnable if the component is
// enabled; Start waits for the frame loop.
Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._object = this;
    c._slot = _scene->_components.size();
    _scene->_components.push_back(&c);
    _components.push_back(std::move(component));
    SceneOps::Refresh(c);
    return c;
}

std::size_t GameObject::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _scene->_roots;
    return std::size_t(std::find(list.begin(), list.end(), this) - list.begin());
}

// The index counts positions after the object has been taken out, and too large a value means
// last. Moving A to 2 in [A, B, C] leaves [B, C] and then gives [B, C, A].
void GameObject::SetSiblingIndex(std::size_t index) {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    index = std::min(index, list.size());
    list.insert(list.begin() + std::ptrdiff_t(index), this);
}

// An object counts as a child of itself here. SetParent relies on that to refuse putting an object
// under itself.
bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (o == &ancestor) return true;
    return false;
}

GameObject& GameObject::Root() {
    GameObject* o = this;
    while (o->_parent) o = o->_parent;
    return *o;
}

std::string GameObject::Path() const {
    return _parent ? _parent->Path() + "/" + _name : _name;
}

// Goes down one path segment at a time and takes the first child of that name on each level,
// without going back to try a later one of the same name. Empty segments are skipped, so "a//b"
// finds the same as "a/b". Inactive children are found too.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto* child : at->_children)
            if (child->_name == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    // No step was taken for an empty path or one of slashes only; that yields null, not the object
    // itself.
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

// Moves the object to the end of the new parent's children, or of the roots for null. Without
// keepWorldPosition the local values stay as they are, so the object may jump in the world.
void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("'" + Path() + "' can not be put under itself or one of its children");
        return;
    }
    if (parent && parent->_scene != _scene) {
        Log::Error("'" + Path() + "' can not be put under an object of another scene");
        return;
    }
    // The world values must be read before relinking, as they are computed through the old parent.
    const Vector3 worldPosition = Position();
    const float worldRotation = EulerZ();
    const Vector3 worldScale = WorldScale();
    auto& oldList = _parent ? _parent->_children : _scene->_roots;
    if (auto it = std::find(oldList.begin(), oldList.end(), this); it != oldList.end()) oldList.erase(it);
    _parent = parent;
    (parent ? parent->_children : _scene->_roots).push_back(this);
    if (keepWorldPosition) {
        const Vector3 parentScale = parent ? parent->WorldScale() : Vector3::One();
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        // Local scale is world scale divided by the parent's: 2 under a parent of 4 gives 0.5.
        // Where the parent's axis is 0 no local value can restore it, so the world value is used
        // undivided.
        _localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)};
        SetEulerZ(worldRotation);
        SetPosition(worldPosition);
    }
    // An object put under a dying parent will be freed with it, so it is marked as pending too.
    if (parent && parent->_pendingDestroy) SceneOps::MarkPending(*this);
    // Hooks run here if the new parent's activity differs from the old one's, after all links and
    // transforms are in place.
    SceneOps::UpdateHierarchy(*this, parent ? parent->_activeInHierarchy : true);
}

namespace {
// The 2-D affine map of a transform chain, plus the z offset and z scale.
struct Affine {
    // Maps x to a*x + b*y + tx and y to c*x + d*y + ty; the defaults are the identity. Doubles
    // keep rounding small along deep chains.
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0, sz = 1;

    // Scales first, then rotates, then moves. With position (5, 0), scale (2, 1) and 90 degrees,
    // the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
    static Affine Local(Vector3 p, Vector3 s, float eulerZ) {
        const double r = double(eulerZ) * (3.14159265358979323846 / 180.0);
        const double cs = std::cos(r), sn = std::sin(r);
        Affine m;
        m.a = cs * s.x;
        m.b = -sn * s.y;
        m.c = sn * s.x;
        m.d = cs * s.y;
        m.tx = p.x;
        m.ty = p.y;
        m.tz = p.z;
        m.sz = s.z;
        return m;
    }
    // The result applies o first and this map second, so a parent stands on the left of its child.
    Affine operator*(const Affine& o) const {
        Affine m;
        m.a = a * o.a + b * o.c;
        m.b = a * o.b + b * o.d;
        m.c = c * o.a + d * o.c;
        m.d = c * o.b + d * o.d;
        m.tx = a * o.tx + b * o.ty + tx;
        m.ty = c * o.tx + d * o.ty + ty;
        m.tz = tz + sz * o.tz;
        m.sz = sz * o.sz;
        return m;
    }
    Vector3 Apply(Vector3 p) const {
        return {float(a * p.x + b * p.y + tx), float(c * p.x + d * p.y + ty), float(tz + sz * p.z)};
    }
    // False when the map can not be undone (a zero scale).
    bool Invert(Vector3 w, Vector3& out) const {
        // For a single transform this is scale x times scale y, so two scales of 1e-10 already
        // count as not invertible. A zero z scale does not fail; z then comes out as 0.
        const double det = a * d - b * c;
        if (std::fabs(det) < 1e-18) return false;
        const double x = w.x - tx, y = w.y - ty;
        out.x = float((d * x - b * y) / det);
        out.y = float((-c * x + a * y) / det);
        out.z = sz != 0.0 ? float((w.z - tz) / sz) : 0.0f;
        return true;
    }
};

Affine WorldMap(const GameObject& o) {
    Affine m = Affine::Local(o.LocalPosition(), o.LocalScale(), o.LocalEulerZ());
    for (const GameObject* p = o.Parent(); p; p = p->Parent())
        m = Affine::Local(p->LocalPosition(), p->LocalScale(), p->LocalEulerZ()) * m;
    return m;
}
}  // namespace

Vector3 GameObject::Position() const {
    // The object's own rotation and scale do not move its origin, so the parent's map is enough.
    return _parent ? WorldMap(*_parent).Apply(_localPosition) : _localPosition;
}

void GameObject::SetPosition(Vector3 position) {
    if (!_parent) {
        _localPosition = position;
        return;
    }
    Vector3 local;
    // If a parent's scale can not be undone, the object stays where it was and a warning is
    // logged.
    if (WorldMap(*_parent).Invert(position, local)) {
        _localPosition = local;
        return;
    }
    // Built piece by piece: g++ 12 gives a false -Wrestrict on a chain of + here.
    std::string line = "'";
    line += Path();
    line += "' can not be placed in world space: a parent has a zero scale";
    Log::Warning(line);
}

// A plain sum over the chain, not wrapped: 270 under 180 gives 450.
float GameObject::EulerZ() const {
    float z = 0.0f;
    for (const GameObject* o = this; o; o = o->_parent) z += o->_localEulerZ;
    return z;
}

void GameObject::SetEulerZ(float degrees) { _localEulerZ = degrees - (_parent ? _parent->EulerZ() : 0.0f); }

// Multiplies axis by axis and ignores rotation, so a parent turned by 90 degrees does not swap the
// x and y factors.
Vector3 GameObject::WorldScale() const {
    Vector3 s = _localScale;
    for (const GameObject* o = _parent; o; o = o->_parent) s = Vector3::Scale(s, o->_localScale);
    return s;
}

Vector3 GameObject::TransformPoint(Vector3 local) const { return WorldMap(*this).Apply(local); }

Vector3 GameObject::InverseTransformPoint(Vector3 world) const {
    Vector3 local;
    // A map that can not be undone gives the zero vector, which a caller can not tell from a real
    // result at the origin.
    if (!WorldMap(*this).Invert(world, local)) return {};
    return local;
}

bool GameObject::HasPendingRoutines() const {
    for (const auto& c : _components)
        if (c->HasPendingRoutines()) return true;
    return false;
}

void GameObject::StopAllRoutines() {
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->StopAllRoutines();
}

// ---- Scene --------------------------------------------------------------

Scene::Scene()
    : _routines(std::make_unique<detail::RoutineScheduler>(*this)),
      _tweens(std::make_unique<Tweens>(_time)),
      _audio(std::make_unique<AudioSystem>()),
      _ui(std::make_unique<ui::UiSystem>(*this)),
      _nullBackend(std::make_unique<NullDrawBackend>()),
      _drawList(std::make_unique<DrawList>()) {
    // _backend is never null from here on, so Frame can draw without a check.
    _backend = _nullBackend.get();
}

// Destroys the kept objects as well. Flush needs the routine scheduler to stop each component's
// routines, so the scheduler may only go after it.
Scene::~Scene() {
    for (GameObject* root : std::vector<GameObject*>(_roots)) Destroy(root);
    SceneOps::Flush(*this);
    _routines.reset();
    _tweens.reset();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    if (parent && parent->_scene != this) {
        Log::Error("CreateObject: the parent of '" + name + "' belongs to another scene; made at the root");
        parent = nullptr;
    }
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& object = *owned;
    object._sceneIndex = _objects.size();
    _objects.push_back(std::move(owned));
    if (parent) {
        object._parent = parent;
        parent->_children.push_back(&object);
        // Copied directly, without UpdateHierarchy: a new object has no components or children
        // yet, so there are no hooks to run.
        object._activeInHierarchy = parent->_activeInHierarchy;
        if (parent->_pendingDestroy) object._pendingDestroy = true;
    } else {
        _roots.push_back(&object);
    }
    return object;
}

// Marks now and frees later. The pending flag makes a second call harmless and keeps the object in
// the queue only once.
void Scene::Destroy(GameObject* object) {
    if (!object || object->_pendingDestroy) return;
    if (object->_scene != this) {
        Log::Error("Destroy: '" + object->Path() + "' belongs to another scene");
        return;
    }
    SceneOps::MarkPending(*object);
    _destroyObjects.push_back(object);
}

void Scene::Destroy(Component* component) {
    // A component of a dying object is not queued, because it goes with that object.
    if (!component || component->_pendingDestroy || component->_object->_pendingDestroy) return;
    if (component->_object->_scene != this) {
        Log::Error("Destroy: a component of '" + component->_object->Path() + "' belongs to another scene");
        return;
    }
    component->_pendingDestroy = true;
    _destroyComponents.push_back(component);
}

// Frees queued objects at once, or returns false inside a frame or hook, where code of those
// objects may still be on the call stack. They then stay queued for a later flush.
bool Scene::FlushDestroyed() {
    if (_inFrame || _hookDepth > 0) return false;
    SceneOps::Flush(*this);
    return true;
}

void Scene::KeepOnSceneChange(GameObject& object) {
    if (object._scene != this) {
        Log::Error("KeepOnSceneChange: '" + object.Path() + "' belongs to another scene");
        return;
    }
    // Only roots survive a scene change: the object leaves its parent (keeping
    // where it stands) rather than keeping the parent's whole tree.
    if (object._parent) object.SetParent(nullptr, true);
    object._keepOnLoad = true;
}

// Called during a frame, this only queues the roots, as FlushDestroyed refuses there; they go at
// the end of that frame.
void Scene::Clear() {
    for (GameObject* root : std::vector<GameObject*>(_roots))
        if (!root->_keepOnLoad) Destroy(root);
    FlushDestroyed();
}

// Works in two ways. A name with a slash is a path from the roots and also finds inactive objects.
// A plain name is searched depth first among active objects only, and an inactive object hides its
// whole subtree.
GameObject* Scene::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        while (!path.empty() && path.front() == '/') path.remove_prefix(1);
        const std::size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Roots may share a name, so each match is tried until one contains the rest of the path.
        for (GameObject* root : _roots)
            if (root->_name == first) {
                if (rest.empty()) return root;
                if (GameObject* found = root->FindChild(rest)) return found;
            }
        return nullptr;
    }
    // Pushed in reverse, so that the stack hands objects out in sibling order and the first match
    // in the tree wins.
    std::vector<GameObject*> stack(_roots.rbegin(), _roots.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->_activeInHierarchy) continue;
        if (o->_name == nameOrPath) return o;
        for (auto it = o->_children.rbegin(); it != o->_children.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

void Scene::Frame(double unscaledDelta) {
    if (_inFrame) {
        Log::Error("Scene::Frame was called from inside a frame; ignored");
        return;
    }
    _inFrame = true;
    // The clock moves before any game code runs, so all phases of the frame see the same time.
    _time.Advance(unscaledDelta);
    _audio->BeginFrame(_time.UnscaledNow(), _time.UnscaledDeltaTime());

    // Input.
    {
        HookScope scope(*this);
        if (_inputHook) _inputHook();
        MainThreadQueue::RunPending(host::MainThreadSlice());
        _ui->RouteInput();
    }

    // Start, for those that have not had it, then Update.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i];
        if (c && c->_enableNotified && !c->_started) {
            c->_started = true;
            HookScope scope(*this);
            c->Start();
        }
    }
    // The count is fixed before the loop; components attached during Update get their first Update
    // in the next frame, after their Start.
    const std::size_t updating = _components.size();
    for (std::size_t i = 0; i < updating && i < _components.size(); ++i) {
        Component* c = _components[i];
        // Checked right before the call, so a component disabled by an earlier Update in this
        // frame is skipped.
        if (c && c->_started && c->_enableNotified) {
            HookScope scope(*this);
            c->Update();
        }
    }

    _routines->ResumeDue();
    {
        HookScope scope(*this);  // tweens call back into game code
        _tweens->Advance();
    }

    const std::size_t late = _components.size();
    for (std::size_t i = 0; i < late && i < _components.size(); ++i) {
        Component* c = _components[i];
        if (c && c->_started && c->_enableNotified) {
            HookScope scope(*this);
            c->LateUpdate();
        }
    }
    _audio->SyncSources();

    // After the last loop over _components, because it moves slots, and before drawing, so that
    // destroyed objects are not drawn.
    SceneOps::Flush(*this);
    // Everything the frame's game code wrote to the settings goes to disk in one save.
    Settings::Current().Flush();

    if (_backend == _nullBackend.get()) {
        _backend->Draw(*_drawList);  // nothing to build for nobody
    } else {
        BuildDrawList(*_drawList);
        _backend->Draw(*_drawList);
    }
    _inFrame = false;
}

// Runs the chosen part ahead in fixed steps until done() holds or maxSeconds is used up, with
// sound silenced, and returns whether done() held. The rest of the scene stands still, and the
// clock is put back afterwards. There is no input, settings save or drawing here.
bool Scene::StepPart(const std::function<bool(const GameObject&)>& inPart, double step,
                     const std::function<bool()>& done, double maxSeconds) {
    if (_routines->Running()) {
        Log::Error("Scene::StepPart was called from a routine; ignored");
        return false;
    }
    // Objects already marked for destruction are left out, since Flush does not run between the
    // steps and they would otherwise go on updating.
    auto live = [&](const GameObject& object) { return !object.IsDestroyPending() && inPart(object); };
    auto ownedByPart = [&](const Component& c) { return !c.IsDestroyPending() && live(c.Object()); };
    auto runs = [&](Component* c) { return c && c->_enableNotified && !c->IsDestroyPending() && live(*c->_object); };

    const Time before = _time;
    const bool silenced = _audio->Silenced();
    _audio->SetSilenced(true);
    bool reached = false;
    // The small subtraction absorbs rounding: a quotient of 10.0000000001 gives 10 steps, not 11.
    // A step of 0 or less gives no steps, and done() is asked just once.
    const double steps = step > 0.0 ? std::ceil(maxSeconds / step - 1e-6) : 0.0;
    // done() is asked before each step and once more after the last, so 10 steps allow up to 11
    // checks.
    for (double ran = 0.0;; ++ran) {
        if (done()) {
            reached = true;
            break;
        }
        if (ran >= steps) break;
        _time.Advance(step);
        for (std::size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i];
            if (runs(c) && !c->_started) {
                c->_started = true;
                HookScope scope(*this);
                c->Start();
            }
        }
        const std::size_t updating = _components.size();
        for (std::size_t i = 0; i < updating && i < _components.size(); ++i) {
            Component* c = _components[i];
            if (runs(c) && c->_started) {
                HookScope scope(*this);
                c->Update();
            }
        }
        _routines->ResumeDue(ownedByPart);
        {
            HookScope scope(*this);
            _tweens->Advance(live);
        }
        const std::size_t late = _components.size();
        for (std::size_t i = 0; i < late && i < _components.size(); ++i) {
            Component* c = _components[i];
            if (runs(c) && c->_started) {
                HookScope scope(*this);
                c->LateUpdate();
            }
        }
    }
    _audio->SetSilenced(silenced);
    // Measured before the clock is restored; afterwards the difference would be lost.
    const std::int64_t micros = _time.NowMicros() - before.NowMicros();
    const std::int64_t unscaledMicros = Time::ToMicros(_time.UnscaledNow()) - Time::ToMicros(before.UnscaledNow());
    const std::uint64_t frames = _time.FrameCount() - before.FrameCount();
    _time = before;
    // Keeps the remaining waits right on the restored clock. If the part ran from 12.0 to 12.5 s,
    // a wait due at 12.8 has 0.3 s left; moved back by 0.5 it is due at 12.3, again 0.3 s after
    // 12.0.
    _routines->ShiftWaits(ownedByPart, micros, unscaledMicros, frames);
    _tweens->ShiftStarts(live, micros, unscaledMicros);
    // Inside a frame or hook the queue is left alone, as the caller may belong to an object in it.
    if (!_inFrame && _hookDepth == 0) SceneOps::Flush(*this);
    return reached;
}

std::size_t Scene::PendingRoutineCount() const { return _routines->PendingCount(); }

// Tells how long nothing needs to happen, in real seconds and at most none. An active tween needs
// every frame, so it gives 0.
double Scene::SecondsToNextDue(double none) const {
    if (_tweens->ActiveCount() > 0) return 0.0;
    const std::int64_t micros = _routines->MicrosToNextDue(_time.NowMicros());
    if (micros < 0) return none;
    if (micros == 0) return 0.0;
    const double scale = _time.TimeScale();
    // Written as a negation so that a NaN scale is caught along with 0; the division below needs a
    // positive scale.
    if (!(scale > 0.0)) return none;
    // Game time is turned into real time: 500000 microseconds at time scale 0.5 take 1 second.
    return std::min(none, double(micros) * 1e-6 / scale);
}

namespace {
template <class F>
void Deliver(Scene& scene, const std::vector<Component*>& list, int& depth, F&& call) {
    (void)scene;
    // Components attached by a callback are not called in this round. The raised depth keeps
    // FlushDestroyed from shrinking the list during the loop.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n && i < list.size(); ++i)
        if (Component* c = list[i]; c && c->IsActiveAndEnabled() && !c->IsDestroyPending()) {
            ++depth;
            call(*c);
            --depth;
        }
}
}  // namespace

void Scene::SendApplicationFocus(bool hasFocus) {
    Deliver(*this, _components, _hookDepth, [&](Component& c) { c.OnApplicationFocus(hasFocus); });
}
void Scene::SendApplicationPause(bool paused) {
    Deliver(*this, _components, _hookDepth, [&](Component& c) { c.OnApplicationPause(paused); });
    Settings::Current().Flush();  // a paused game may be ended without another frame
}
void Scene::SendApplicationQuit() {
    Deliver(*this, _components, _hookDepth, [&](Component& c) { c.OnApplicationQuit(); });
    // After the callbacks, so that settings written in OnApplicationQuit are saved too.
    Settings::Current().Flush();
}

// Null goes back to the built-in null backend, for which Frame skips building the draw list.
void Scene::SetDrawBackend(DrawBackend* backend) { _backend = backend ? backend : _nullBackend.get(); }

}  // namespace engine
