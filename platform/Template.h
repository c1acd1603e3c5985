#pragma once
// Object templates: JSON trees of objects with their components and field
// values, copied into the scene under a parent.
//
//     {
//       "name": "Apple", "active": true,
//       "position": [0, 0, 0], "scale": [1, 1, 1], "rotation": 0,
//       "components": [ {"type": "SpriteRenderer", "image": "art/apple", "sortingOrder": 2} ],
//       "children": [ { "name": "Shine", ... } ]
//     }
//
// Every component type a template names is registered with a factory and a
// field binder (ComponentRegistry). A reference to another object of the same
// template is its path from the template's root ("Visual/Head"; "" or "." is
// the root itself). Fields are bound before any component of the copy has its
// Awake, so Awake already sees them.
//
// A node may place another template, with its own name, flags, pose, extra
// components and children, and fields laid over the placed template's:
//
//     {"template": "Objects/Base/Earth", "name": "Earth3",
//      "overrides": [{"path": "Visual", "type": "SpriteRenderer", "fields": {"image": "art/earth_03"}}]}
//
// References inside a placed template stay relative to that template's root.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/JsonFields.h"
#include "platform/Math.h"

namespace engine {

class Scene;

// "#rrggbb" or "#rrggbbaa" to a colour; false (out unchanged) for anything else.
bool ParseHexColor(const std::string& text, Color& out);

// Reads one component's fields (through JsonFields, as every content reader
// does). Every Read marks the field as known; a field the binder never reads
// is reported as unknown. A present field of the wrong type or out of range
// logs an error naming the template, component and field, and leaves `out` as
// it was. Each Read answers whether it set `out`.
class FieldReader {
public:
    FieldReader(const nlohmann::json& fields, GameObject& root, std::string origin, std::string type);
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    bool Has(const char* name) const;
    bool Read(const char* name, bool& out);
    bool Read(const char* name, int& out, IntRange range = {});
    bool Read(const char* name, float& out);
    bool Read(const char* name, std::string& out);
    bool Read(const char* name, std::vector<std::string>& out);
    bool Read(const char* name, Vector3& out);  // [x, y] or [x, y, z]
    bool Read(const char* name, Color& out);    // [r, g, b] or [r, g, b, a], 0..1, or "#rrggbb[aa]"
    bool Read(const char* name, std::vector<float>& out);

    // An enumeration written by name.
    template <class E>
    bool ReadEnum(const char* name, E& out, std::span<const std::pair<const char*, E>> names) {
        std::string text;
        if (!Read(name, text)) return false;
        for (const auto& [n, v] : names)
            if (text == n) {
                out = v;
                return true;
            }
        Fail(name, "has no value \"" + text + "\"");
        return false;
    }

    // Objects of the template, by path.
    bool ReadObject(const char* name, ObjectRef& out);
    bool ReadObjects(const char* name, std::vector<ObjectRef>& out);
    // A component of type T on the object at the path.
    template <class T>
    bool ReadComponent(const char* name, Handle<T>& out) {
        std::string path;
        if (!Read(name, path)) return false;
        GameObject* object = Resolve(name, path);
        if (!object) return false;
        if (T* c = object->GetComponent<T>()) {
            out = Handle<T>(c);
            return true;
        }
        Fail(name, "names \"" + path + "\", which has no such component");
        return false;
    }
    template <class T>
    bool ReadComponents(const char* name, std::vector<Handle<T>>& out) {
        std::vector<ObjectRef> objects;
        if (!ReadObjects(name, objects)) return false;
        std::vector<Handle<T>> result;
        for (auto& o : objects) {
            T* c = o->template GetComponent<T>();
            if (!c) {
                Fail(name, "names \"" + o->Name() + "\", which has no such component");
                return false;
            }
            result.emplace_back(c);
        }
        out = std::move(result);
        return true;
    }

    // The raw value, for binders that read a structure of their own (nullptr when absent).
    const nlohmann::json* Raw(const char* name);
    // Logs an error about the field.
    void Fail(const char* name, const std::string& problem);

    const std::string& Origin() const { return _origin; }
    bool Ok() const { return _fields.Ok(); }
    // Fields present but never read.
    std::vector<std::string> Unknown() const;

private:
    GameObject* Resolve(const char* name, const std::string& path);

    GameObject& _root;
    std::string _origin;
    std::string _type;
    JsonFields _fields;
};

class ComponentRegistry {
public:
    using Factory = std::function<Component&(GameObject&)>;
    using Binder = std::function<void(Component&, FieldReader&)>;

    template <class T>
    static void Register(const std::string& type, std::function<void(T&, FieldReader&)> bind = {}) {
        Binder binder;
        if (bind) binder = [bind](Component& c, FieldReader& r) { bind(static_cast<T&>(c), r); };
        Add(type, [](GameObject& o) -> Component& { return o.AddComponent<T>(); }, std::move(binder));
    }
    static void Add(const std::string& type, Factory factory, Binder binder);
    static bool Has(const std::string& type);
    static std::vector<std::string> Types();

    struct Entry {
        Factory factory;
        Binder binder;
    };
    static const Entry* Find(const std::string& type);
};

// The engine's own components: SpriteRenderer, SortingGroup, SpriteMask, Camera, AudioSource,
// and the UI's (platform/ui/UiComponents.h).
void RegisterEngineComponents();

class Templates {
public:
    // Copies the template resource `name` (content/<name>.json) into the scene
    // under `parent` (the scene root when null). Returns the copy's root, or
    // nullptr after an error naming the template: a missing or malformed
    // resource, or a component type nobody registered. Unknown fields are
    // reported and skipped.
    static GameObject* Instantiate(Scene& scene, const std::string& name, GameObject* parent = nullptr);
    // The same from a tree already in memory; `origin` names it in messages.
    static GameObject* Instantiate(Scene& scene, const nlohmann::json& tree, const std::string& origin,
                                   GameObject* parent = nullptr);
    // The parsed resource, kept after the first load (null when it cannot be
    // loaded). The caller shares it with the cache: ClearCache only forgets it.
    static std::shared_ptr<const nlohmann::json> Load(const std::string& name);
    static void ClearCache();
};

}  // namespace engine
