/*
 * Builds live scene objects from JSON trees. Instantiating walks the tree twice over: Build first
 * creates inactive objects with their components and queues each component beside its JSON fields,
 * then the queue is bound through FieldReader and the active flags are applied last. The queue
 * holds raw pointers into the JSON, so the source tree and Build's expanded copies have to outlive
 * the binding. Component types come from a process-wide registry that must be filled before a
 * template naming them is built. Parsed templates are shared through a cache under a mutex.
 */
#include "platform/Template.h"

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/ui/UiComponents.h"

namespace engine {
using nlohmann::json;

// ---------------------------------------------------------------- FieldReader

FieldReader::FieldReader(const json& fields, GameObject& root, std::string origin, std::string type)
    : _root(root),
      _origin(std::move(origin)),
      _type(std::move(type)),
      _fields(fields, [this](const std::string& name, const std::string& problem) {
          // Reads _origin and _type through the captured this when a problem is reported. Both are
          // declared before _fields, so they are set by the time JsonFields is constructed, and
          // with copying deleted the pointer cannot end up naming another reader.
          Log::Error("Template \"" + _origin + "\": field \"" + name + "\" of " + _type + ": " + problem);
      }) {}

bool FieldReader::Has(const char* name) const { return _fields.Has(name); }

void FieldReader::Fail(const char* name, const std::string& problem) { _fields.Fail(name, problem); }

// The plain types go straight to JsonFields. The vector and colour overloads further down fetch
// the raw value instead and check its shape here.
bool FieldReader::Read(const char* name, bool& out) { return _fields.Read(name, out); }
bool FieldReader::Read(const char* name, int& out, IntRange range) { return _fields.Read(name, out, range); }
bool FieldReader::Read(const char* name, float& out) { return _fields.Read(name, out); }
bool FieldReader::Read(const char* name, std::string& out) { return _fields.Read(name, out); }
bool FieldReader::Read(const char* name, std::vector<std::string>& out) { return _fields.Read(name, out); }
bool FieldReader::Read(const char* name, std::vector<float>& out) { return _fields.Read(name, out); }

namespace {
// Accepts an array of min to max numbers. On failure out may be half filled: if the third element
// fails JsonFloat, out holds the first two. Callers therefore pass a scratch vector and copy from
// it only on true. The text in problem is dropped, as callers word their own message.
bool NumberList(const json& v, size_t min, size_t max, std::vector<float>& out) {
    if (!v.is_array() || v.size() < min || v.size() > max) return false;
    out.clear();
    std::string problem;
    for (const auto& e : v) {
        const std::optional<float> n = JsonFloat(e, problem);
        if (!n) return false;
        out.push_back(*n);
    }
    return true;
}

}  // namespace

// The channels are gathered in parts and out is written only at the end, so a bad last digit still
// leaves it alone. parts[3] starts at 1, which makes a six-digit colour opaque: "#ff8000" gives 1,
// 128/255, 0 and alpha 1.
bool ParseHexColor(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float parts[4] = {1, 1, 1, 1};
    // Pair i sits at characters i*2+1 and i*2+2. A size of 7 stops after i = 2 and a size of 9
    // after i = 3, so parts never overflows.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int value = 0;
        for (int k = 1; k <= 2; ++k) {
            char c = text[i * 2 + size_t(k)];
            int d = (c >= '0' && c <= '9') ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) return false;
            // The first digit ends up as the high one: "80" goes 0, 8, then 8 * 16 + 0 = 128.
            value = value * 16 + d;
        }
        parts[i] = float(value) / 255.0f;
    }
    out = Color{parts[0], parts[1], parts[2], parts[3]};
    return true;
}

namespace {

// defaultZ fills in a missing third number: node positions pass 0, while scales pass 1 so that [2,
// 2] does not flatten the object to a z scale of 0. out changes only on success.
bool ReadVector(const json& v, Vector3& out, float defaultZ) {
    std::vector<float> n;
    if (!NumberList(v, 2, 3, n)) return false;
    out = Vector3{n[0], n[1], n.size() > 2 ? n[2] : defaultZ};
    return true;
}
}  // namespace

bool FieldReader::Read(const char* name, Vector3& out) {
    const json* v = _fields.Get(name);
    if (!v) return false;
    // The comma runs Fail for its message and then yields false; ReadVector has left out as it
    // was.
    if (!ReadVector(*v, out, 0.0f)) return Fail(name, "must be [x, y] or [x, y, z]"), false;
    return true;
}

bool FieldReader::Read(const char* name, Color& out) {
    const json* v = _fields.Get(name);
    if (!v) return false;
    std::vector<float> n;
    // A string that is no hex colour falls through to NumberList, which rejects whatever is not an
    // array, so both forms end at the same error. List values are passed on without a range check.
    if (v->is_string() && ParseHexColor(v->get<std::string>(), out)) return true;
    if (NumberList(*v, 3, 4, n)) {
        out = Color{n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
        return true;
    }
    Fail(name, "must be [r, g, b(, a)] or \"#rrggbb(aa)\"");
    return false;
}

// Paths are relative to the scope root given to this reader, which for a placed template is that
// template's root and not the whole copy's. Binding starts once the full tree exists, so a path
// may name an object that comes later in the JSON.
GameObject* FieldReader::Resolve(const char* name, const std::string& path) {
    if (path.empty() || path == ".") return &_root;
    if (GameObject* o = _root.FindChild(path)) return o;
    Fail(name, "names \"" + path + "\", which is not in the template");
    return nullptr;
}

bool FieldReader::ReadObject(const char* name, ObjectRef& out) {
    std::string path;
    if (!Read(name, path)) return false;
    GameObject* o = Resolve(name, path);
    if (!o) return false;
    out = ObjectRef(o);
    return true;
}

// All or nothing: the references are collected in result first, so one bad path leaves out with
// its earlier contents.
bool FieldReader::ReadObjects(const char* name, std::vector<ObjectRef>& out) {
    std::vector<std::string> paths;
    if (!Read(name, paths)) return false;
    std::vector<ObjectRef> result;
    for (const auto& p : paths) {
        GameObject* o = Resolve(name, p);
        if (!o) return false;
        result.emplace_back(o);
    }
    out = std::move(result);
    return true;
}

const json* FieldReader::Raw(const char* name) { return _fields.Get(name); }

// "type" sits in the same JSON object as the fields but selects the binder instead of being read
// by it, so it is named here to keep it out of the report.
std::vector<std::string> FieldReader::Unknown() const { return _fields.Unknown({"type"}); }

// ----------------------------------------------------------- ComponentRegistry

namespace {
// Built on first use, so a registration made during static initialisation in another source file
// still finds a constructed map.
std::map<std::string, ComponentRegistry::Entry>& Registry() {
    static std::map<std::string, ComponentRegistry::Entry> registry;
    return registry;
}
}  // namespace

// Adding a type again replaces its factory and binder. An empty binder is allowed; Instantiate
// tests for it before calling.
void ComponentRegistry::Add(const std::string& type, Factory factory, Binder binder) {
    Registry()[type] = Entry{std::move(factory), std::move(binder)};
}

bool ComponentRegistry::Has(const std::string& type) { return Registry().count(type) != 0; }

// The pointer stays valid while further types are added, because std::map does not move its nodes
// and nothing here erases one.
const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& type) {
    auto it = Registry().find(type);
    return it == Registry().end() ? nullptr : &it->second;
}

// The names come out sorted, in the map's key order, and not in the order of registration.
std::vector<std::string> ComponentRegistry::Types() {
    std::vector<std::string> types;
    for (const auto& [t, e] : Registry()) types.push_back(t);
    return types;
}

void RegisterEngineComponents() {
    // Static storage lets the binder below use the table without capturing it, and keeps it alive
    // after this function has returned.
    static constexpr std::pair<const char*, MaskInteraction> kMask[] = {
        {"None", MaskInteraction::None},
        {"VisibleInsideMask", MaskInteraction::VisibleInsideMask},
        {"VisibleOutsideMask", MaskInteraction::VisibleOutsideMask},
    };
    // A field absent from the template leaves the member at the value the component was created
    // with, so templates list only what differs. A new member can be set from a template only once
    // it has its own Read here.
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& s, FieldReader& r) {
        r.Read("image", s.image);
        r.Read("color", s.color);
        r.Read("flipX", s.flipX);
        r.Read("flipY", s.flipY);
        r.Read("sortingOrder", s.sortingOrder);
        r.ReadEnum<MaskInteraction>("maskInteraction", s.maskInteraction, kMask);
    });
    ComponentRegistry::Register<SortingGroup>(
        "SortingGroup", [](SortingGroup& g, FieldReader& r) { r.Read("sortingOrder", g.sortingOrder); });
    ComponentRegistry::Register<SpriteMask>("SpriteMask",
                                            [](SpriteMask& m, FieldReader& r) { r.Read("image", m.image); });
    ComponentRegistry::Register<Camera>("Camera", [](Camera& c, FieldReader& r) {
        r.Read("orthographicSize", c.orthographicSize);
        r.Read("background", c.background);
    });
    ComponentRegistry::Register<AudioSource>("AudioSource", [](AudioSource& a, FieldReader& r) {
        r.Read("clip", a.clip);
        r.Read("volume", a.volume);
        r.Read("loop", a.loop);
        r.Read("mute", a.mute);
        r.Read("playOnAwake", a.playOnAwake);
    });
    ui::RegisterUiComponents();
}

// ------------------------------------------------------------------ Templates

namespace {
// Returns a reference so that "is_array() ? *cs : EmptyList()" stays an lvalue. With a temporary
// json there, the conditional would copy the array, and the pointers Node keeps to its elements
// would dangle after the loop.
const json& EmptyList() {
    static const json empty = json::array();
    return empty;
}

// A member's text, or "" when it is missing or not a text.
std::string TextOf(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The state of one Instantiate call. It is filled by position there, so the order of the data
// members matters.
struct Build {
    Scene& scene;
    const std::string& origin;
    // Does not stop the walk: Node carries on after most mistakes so that one run logs as many as
    // it can, and Instantiate discards the copy at the end.
    bool failed = false;
    // Components with the fields they are to be bound with and the root their
    // references are relative to (the placed template's), in creation order.
    struct Pending {
        Component* component;
        const json* fields;
        GameObject* scope;
    };
    std::vector<Pending> pending;
    // Each object with the flag it is to get, in creation order: the root is first and a parent
    // comes before its children. The pointers are raw, so a binder must not destroy objects of the
    // copy.
    std::vector<std::pair<GameObject*, bool>> activeFlags;
    // Placed templates, expanded with their overrides (stable addresses: the
    // bound fields point into them), and the chain being expanded.
    std::list<json> expanded;
    std::vector<std::string> placing;

    // For mistakes that make the whole copy fail. Unknown fields call Log::Error directly instead,
    // which reports them without setting failed.
    void Error(const std::string& problem) {
        failed = true;
        Log::Error("Template \"" + origin + "\": " + problem);
    }

    // {"template": "Objects/Base/Earth", "name": ..., "overrides": [{"path": "Visual",
    // "type": "SpriteRenderer", "fields": {...}}], ...}: the named template, with the
    // node's own name, flags and pose in place of its root's, the node's
    // components and children added, and the overrides' fields laid over the
    // fields of the first component of that type on the object at that path.
    const json* Expand(const json& node, const std::string& where) {
        // The const operator[] needs the key to exist; Object checks for it before calling Expand.
        const auto& t = node["template"];
        if (!t.is_string()) {
            Error("\"template\" of " + where + " must name a template");
            return nullptr;
        }
        const std::string name = t.get<std::string>();
        // placing holds the names open above this node, without the template that Instantiate was
        // asked for. If A places B and B places A, the chain grows to B, A and stops at the second
        // B. A chain with more than 16 names already open is refused with the same message.
        if (std::find(placing.begin(), placing.end(), name) != placing.end() || placing.size() > 16) {
            Error(where + " places \"" + name + "\" inside itself");
            return nullptr;
        }
        const std::shared_ptr<const json> base = Templates::Load(name);
        if (!base) {
            Error(where + " places \"" + name + "\", which could not be loaded");
            return nullptr;
        }
        // The cached tree is shared by every placement, so the changes go into a copy of its own.
        json copy = *base;
        if (!copy.is_object()) {
            Error(where + " places \"" + name + "\", which is not an object");
            return nullptr;
        }
        // A key on the placing node replaces the root's value whole; nothing is merged inside it.
        for (const char* key : {"name", "active", "position", "scale", "rotation"})
            if (auto it = node.find(key); it != node.end()) copy[key] = *it;
        for (const char* key : {"components", "children"})
            if (auto it = node.find(key); it != node.end()) {
                if (!it->is_array()) {
                    Error("\"" + std::string(key) + "\" of " + where + " must be a list");
                    return nullptr;
                }
                // operator[] creates a null entry where the template has no such list, and the
                // next line turns it into an array. The node's additions go behind the template's
                // own entries, so a search for the first match meets the template's first.
                json& list = copy[key];
                if (!list.is_array()) list = json::array();
                for (const auto& e : *it) list.push_back(e);
            }
        // Runs after the additions were merged, so an override can also reach a component or child
        // that this same node added.
        if (auto ov = node.find("overrides"); ov != node.end()) {
            if (!ov->is_array()) {
                Error("\"overrides\" of " + where + " must be a list");
                return nullptr;
            }
            int index = 0;
            for (const auto& o : *ov) {
                const std::string ow = "override " + std::to_string(index++) + " of " + where;
                if (!o.is_object() || !o.contains("type") || !o["type"].is_string() || !o.contains("fields") ||
                    !o["fields"].is_object()) {
                    Error(ow + " needs \"type\" and \"fields\"");
                    return nullptr;
                }
                if (o.contains("path") && !o["path"].is_string()) {
                    Error(ow + ": \"path\" must be a text");
                    return nullptr;
                }
                const std::string path = TextOf(o, "path");
                json* target = &copy;
                // Walks down by child name: "Visual/Head" takes "Visual", moves at to 7, takes
                // "Head" and ends with at = 11, the size. Empty parts and "." are skipped, so ""
                // and "." stay on the root. The walk sees the JSON as written: a child that itself
                // places a template is not expanded yet, so only what its own node lists can be
                // found under it.
                std::size_t at = 0;
                while (at < path.size()) {
                    const std::size_t slash = path.find('/', at);
                    const std::string part = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
                    at = slash == std::string::npos ? path.size() : slash + 1;
                    if (part.empty() || part == ".") continue;
                    json* next = nullptr;
                    // Among children of the same name the first one is taken.
                    if (auto ch = target->find("children"); ch != target->end() && ch->is_array())
                        for (auto& c : *ch)
                            if (c.is_object() && TextOf(c, "name") == part) {
                                next = &c;
                                break;
                            }
                    if (!next) {
                        Error(ow + ": \"" + path + "\" is not in \"" + name + "\"");
                        return nullptr;
                    }
                    target = next;
                }
                json* component = nullptr;
                if (auto cs = target->find("components"); cs != target->end() && cs->is_array())
                    for (auto& c : *cs)
                        if (c.is_object() && TextOf(c, "type") == o["type"].get<std::string>()) {
                            component = &c;
                            break;
                        }
                if (!component) {
                    Error(ow + ": \"" + (path.empty() ? std::string("the root") : path) + "\" of \"" + name +
                          "\" has no " + o["type"].get<std::string>());
                    return nullptr;
                }
                // Replaces key by key and keeps the rest: "image": "b" laid over "image": "a",
                // "sortingOrder": 2 changes the image and leaves the order at 2.
                for (auto it = o["fields"].begin(); it != o["fields"].end(); ++it) (*component)[it.key()] = *it;
            }
        }
        // Stored only when finished. From here on the tree must not change, because Node hands out
        // pointers to the components inside it.
        expanded.push_back(std::move(copy));
        return &expanded.back();
    }

    // How deep objects may nest in one template: deep enough for any figure,
    // shallow enough that a broken file cannot exhaust the stack.
    static constexpr int kMaxDepth = 32;

    // Entry point for every node, placed or plain. Each null return has gone through Error first,
    // so failed is set even where the caller ignores the result. depth starts at 0 for the root
    // and runs on through placed templates, so 32 is the last level accepted.
    GameObject* Object(const json& input, GameObject* parent, const std::string& where, GameObject* scope,
                       int depth = 0) {
        if (!input.is_object()) {
            Error(where + " is not an object");
            return nullptr;
        }
        if (depth > kMaxDepth) {
            Error(where + " lies more than " + std::to_string(kMaxDepth) + " levels deep");
            return nullptr;
        }
        const json* placed = nullptr;
        if (input.contains("template")) {
            static const char* kPlaceKeys[] = {"template", "overrides", "name", "active", "position",
                                               "scale", "rotation", "components", "children"};
            // Only logged; the placement goes ahead without the unknown key.
            for (auto it = input.begin(); it != input.end(); ++it)
                if (std::find(std::begin(kPlaceKeys), std::end(kPlaceKeys), it.key()) == std::end(kPlaceKeys))
                    Log::Error("Template \"" + origin + "\": unknown field \"" + it.key() + "\" on " + where);
            placed = Expand(input, where);
            if (!placed) return nullptr;
            // The name stays on the chain just while this subtree is built, so two siblings may
            // place the same template while a descendant may not.
            placing.push_back(input["template"].get<std::string>());
        }
        const json& node = placed ? *placed : input;
        GameObject* object = Node(node, parent, where, placed ? nullptr : scope, depth);
        if (placed) placing.pop_back();
        return object;
    }

    // `scope` null: the object made here is the root references are relative to.
    GameObject* Node(const json& node, GameObject* parent, const std::string& where, GameObject* scope, int depth) {
        // A placed template whose own root places another arrives here still carrying "template",
        // and Object expands that next layer. depth does not grow on this path; the check on
        // placing is what ends a loop of such roots.
        if (node.contains("template")) return Object(node, parent, where, scope, depth);
        static const char* kKeys[] = {"name", "active", "position", "scale", "rotation", "components", "children"};
        for (auto it = node.begin(); it != node.end(); ++it)
            if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
                Log::Error("Template \"" + origin + "\": unknown field \"" + it.key() + "\" on " + where);

        // An object without a name keeps its description as its name, for instance "Tree's child
        // 2" for the third child of "Tree".
        std::string name = where;
        if (auto n = node.find("name"); n != node.end()) {
            if (n->is_string())
                name = n->get<std::string>();
            else
                Error("the name of " + where + " must be a text");
        }
        GameObject& object = scene.CreateObject(name, parent);
        // A null scope marks the top of a template. The new object becomes the scope for its own
        // components and is passed on to its children.
        if (!scope) scope = &object;
        // Built inactive, so that no Awake runs before every field is bound.
        bool active = true;
        if (auto a = node.find("active"); a != node.end()) {
            if (a->is_boolean())
                active = a->get<bool>();
            else
                Error("\"active\" of " + name + " must be true or false");
        }
        object.SetActive(false);
        activeFlags.emplace_back(&object, active);

        Vector3 v;
        if (auto p = node.find("position"); p != node.end()) {
            if (ReadVector(*p, v, 0.0f))
                object.SetLocalPosition(v);
            else
                Error("\"position\" of " + name + " must be [x, y] or [x, y, z]");
        }
        if (auto s = node.find("scale"); s != node.end()) {
            if (ReadVector(*s, v, 1.0f))
                object.SetLocalScale(v);
            else
                Error("\"scale\" of " + name + " must be [x, y] or [x, y, z]");
        }
        if (auto r = node.find("rotation"); r != node.end()) {
            std::string problem;
            if (const std::optional<float> degrees = JsonFloat(*r, problem))
                object.SetLocalEulerZ(*degrees);
            else
                Error("\"rotation\" of " + name + " must be a number of degrees: " + problem);
        }
        if (auto cs = node.find("components"); cs != node.end()) {
            if (!cs->is_array()) Error("\"components\" of " + name + " must be a list");
            // Iterate the template's own array: the bound fields point into it.
            for (const auto& c : cs->is_array() ? *cs : EmptyList()) {
                auto t = c.is_object() ? c.find("type") : c.end();
                // Skips just this component, so mistakes in the ones after it are still logged.
                if (!c.is_object() || t == c.end() || !t->is_string()) {
                    Error("a component of " + name + " has no \"type\"");
                    continue;
                }
                const std::string type = t->get<std::string>();
                const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
                if (!entry) {
                    Error("unknown component type \"" + type + "\" on " + name);
                    continue;
                }
                // The component is created now but bound later, so that a field can refer to a
                // component on an object that has yet to be built.
                pending.push_back({&entry->factory(object), &c, scope});
            }
        }
        if (auto ch = node.find("children"); ch != node.end()) {
            if (!ch->is_array()) Error("\"children\" of " + name + " must be a list");
            int i = 0;
            // The result can be ignored, since a child that fails has already set failed.
            for (const auto& child : ch->is_array() ? *ch : EmptyList())
                Object(child, &object, name + "'s child " + std::to_string(i++), scope, depth + 1);
        }
        return &object;
    }
};

std::mutex g_cacheMutex;
std::map<std::string, std::shared_ptr<const json>>& Cache() {
    static std::map<std::string, std::shared_ptr<const json>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<const json> Templates::Load(const std::string& name) {
    // Held across the read and parse, so threads asking for the same name load it once. The mutex
    // is not recursive: nothing called by LoadJson may come back into Load or ClearCache.
    std::lock_guard lock(g_cacheMutex);
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto doc = std::make_shared<json>();
    if (!Resources::LoadJson(name, *doc)) return nullptr;  // not kept: a fixed file is read again
    return cache[name] = std::move(doc);
}

void Templates::ClearCache() {
    std::lock_guard lock(g_cacheMutex);
    Cache().clear();
}

GameObject* Templates::Instantiate(Scene& scene, const std::string& name, GameObject* parent) {
    // Holding this pointer keeps the tree alive until the copy is bound, even if ClearCache runs
    // in between.
    const std::shared_ptr<const json> tree = Load(name);
    if (!tree) {
        Log::Error("Template \"" + name + "\" could not be loaded");
        return nullptr;
    }
    return Instantiate(scene, *tree, name, parent);
}

GameObject* Templates::Instantiate(Scene& scene, const json& tree, const std::string& origin, GameObject* parent) {
    Build build{scene, origin, false, {}, {}, {}, {}};
    GameObject* root = build.Object(tree, parent, "the root", nullptr);
    // A root can exist although something below it failed. The partial copy is still inactive and
    // no binder has run, so it is destroyed and the caller gets either a complete tree or null.
    if (!root || build.failed) {
        if (root) {
            scene.Destroy(root);
            scene.FlushDestroyed();
        }
        return nullptr;
    }
    // Binds in creation order. Field errors found from here on are logged but do not undo the
    // copy; the member concerned keeps its earlier value.
    for (auto& [component, fields, scope] : build.pending) {
        // Cannot be null: Node queued only types it had found, and the registry has no way to
        // remove one.
        const ComponentRegistry::Entry* entry = ComponentRegistry::Find((*fields)["type"].get<std::string>());
        FieldReader reader(*fields, *scope, origin, (*fields)["type"].get<std::string>());
        if (entry->binder) entry->binder(*component, reader);
        // Has to follow the binder, because a field counts as unknown when nothing has read it.
        // For a type without a binder that means each field but "type".
        for (const auto& unknown : reader.Unknown())
            Log::Error("Template \"" + origin + "\": unknown field \"" + unknown + "\" of " +
                       (*fields)["type"].get<std::string>() + " on " + component->Object().Name());
    }
    // Children first keep their own flags; the root last, so that every Awake
    // of the copy runs once everything is bound.
    for (auto it = build.activeFlags.rbegin(); it != build.activeFlags.rend(); ++it)
        if (it->first != root) it->first->SetActive(it->second);
    // front() is the root's entry, since Node records an object before it descends to the
    // children.
    root->SetActive(build.activeFlags.front().second);
    return root;
}

}  // namespace engine
