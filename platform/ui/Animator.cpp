/*
 * Plays keyframed states on a GameObject and its children, from a controller described in JSON.
 * Parse checks the whole description up front, so the playing code can look states up without
 * further checks. Controllers are read-only once loaded and shared through a cache, while each
 * Animator keeps its own bools, current state and start time. Each LateUpdate first handles the
 * end of a state, then tries the transitions, and otherwise poses the targets for the current
 * time.
 */
#include "platform/ui/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace engine::ui {

using nlohmann::json;

// Each value is held as four floats: position and scale use the first two, rotation and alpha the
// first, colour all four as r, g, b, a.
enum class AnimProperty { Position, Scale, Rotation, Alpha, Colour };

struct AnimCurve {
    std::string path;
    AnimProperty property = AnimProperty::Position;
    // At relies on this order, which Parse establishes by sorting.
    std::vector<std::pair<float, std::array<float, 4>>> keys;  // by time

    // Holds the first value before the first key and the last value after the last one, and blends
    // linearly between. With keys 0 at 0 s and 10 at 2 s, t = 0.5 gives f = 0.25 and a value of
    // 2.5.
    std::array<float, 4> At(float t) const {
        if (keys.empty()) return {};
        if (t <= keys.front().first) return keys.front().second;
        if (t >= keys.back().first) return keys.back().second;
        // Finds the first key later than t. Two keys at the same time between others make a jump:
        // the curve runs up to the first one's value and continues from the second one's.
        for (std::size_t i = 1; i < keys.size(); ++i)
            if (t < keys[i].first) {
                const auto& [t0, v0] = keys[i - 1];
                const auto& [t1, v1] = keys[i];
                const float f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
                std::array<float, 4> v{};
                for (int k = 0; k < 4; ++k) v[k] = v0[k] + (v1[k] - v0[k]) * f;
                return v;
            }
        return keys.back().second;
    }
};

struct AnimState {
    // Parse makes this at least the time of the latest key in the curves.
    float duration = 0.0f;
    bool loop = false;
    std::vector<AnimCurve> curves;
};

// `from` may be "Any". Every pair in `when` must match, so an empty list always does.
struct AnimTransition {
    std::string from, to;
    std::vector<std::pair<std::string, bool>> when;
    bool afterEnd = false;
};

struct AnimatorController {
    std::string entry;
    // Starting values only; each Animator changes its own copy.
    std::map<std::string, bool> parameters;
    std::map<std::string, AnimState> states;
    std::vector<AnimTransition> transitions;
};

namespace {

bool ReadValue(const json& v, AnimProperty p, std::array<float, 4>& out) {
    // The last 1 is the alpha of a colour given as three numbers: [1, 0, 0] becomes opaque red.
    out = {0, 0, 0, 1};
    if (p == AnimProperty::Colour && v.is_string()) {
        Color c;
        if (!ParseHexColor(v.get<std::string>(), c)) return false;
        out = {c.r, c.g, c.b, c.a};
        return true;
    }
    // A lone number suits only rotation and alpha. Those two in turn refuse a list, at the final
    // return.
    if (v.is_number()) {
        out[0] = v.get<float>();
        return p == AnimProperty::Rotation || p == AnimProperty::Alpha;
    }
    if (!v.is_array()) return false;
    // Position and scale may carry extra numbers, up to four in all, but Apply uses only x and y.
    const std::size_t need = p == AnimProperty::Colour ? 3 : 2;
    if (v.size() < need || v.size() > 4) return false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return p == AnimProperty::Position || p == AnimProperty::Scale || p == AnimProperty::Colour;
}

// Stops at the first problem, logs it and leaves `c` partly filled, so the caller must pass a
// fresh controller and drop it on false. States are read before the entry and transitions are
// checked, because those refer to states by name.
bool Parse(const json& j, const std::string& origin, AnimatorController& c) {
    auto fail = [&](const std::string& what) {
        Log::Error("Animator \"" + origin + "\": " + what);
        return false;
    };
    if (!j.is_object()) return fail("the controller is not an object");
    if (auto e = j.find("entry"); e != j.end()) {
        if (!e->is_string()) return fail("\"entry\" must be a state's name");
        c.entry = e->get<std::string>();
    }
    if (auto p = j.find("parameters"); p != j.end()) {
        if (!p->is_object()) return fail("\"parameters\" must map names to true or false");
        for (auto it = p->begin(); it != p->end(); ++it) {
            if (!it->is_boolean()) return fail("parameter \"" + it.key() + "\" must be true or false");
            c.parameters[it.key()] = it->get<bool>();
        }
    }
    auto states = j.find("states");
    if (states == j.end() || !states->is_object()) return fail("\"states\" must map state names to clips");
    static const std::pair<const char*, AnimProperty> kProps[] = {{"position", AnimProperty::Position},
                                                                  {"scale", AnimProperty::Scale},
                                                                  {"rotation", AnimProperty::Rotation},
                                                                  {"alpha", AnimProperty::Alpha},
                                                                  {"color", AnimProperty::Colour}};
    for (auto it = states->begin(); it != states->end(); ++it) {
        const std::string where = "state \"" + it.key() + "\"";
        const json& s = *it;
        if (!s.is_object()) return fail(where + " is not an object");
        AnimState state;
        if (auto d = s.find("duration"); d != s.end()) {
            if (!d->is_number() || d->get<float>() < 0) return fail(where + ": \"duration\" must be 0 or more seconds");
            state.duration = d->get<float>();
        }
        if (auto l = s.find("loop"); l != s.end()) {
            if (!l->is_boolean()) return fail(where + ": \"loop\" must be true or false");
            state.loop = l->get<bool>();
        }
        if (auto cs = s.find("curves"); cs != s.end()) {
            if (!cs->is_array()) return fail(where + ": \"curves\" must be a list");
            int index = 0;
            for (const json& cj : *cs) {
                const std::string cw = where + ", curve " + std::to_string(index++);
                if (!cj.is_object()) return fail(cw + " is not an object");
                AnimCurve curve;
                auto prop = cj.find("property");
                if (prop == cj.end() || !prop->is_string()) return fail(cw + " has no \"property\"");
                bool known = false;
                for (auto& [name, p] : kProps)
                    if (prop->get<std::string>() == name) {
                        curve.property = p;
                        known = true;
                    }
                if (!known) return fail(cw + ": unknown property \"" + prop->get<std::string>() + "\"");
                if (auto path = cj.find("path"); path != cj.end()) {
                    if (!path->is_string()) return fail(cw + ": \"path\" must be a text");
                    curve.path = path->get<std::string>();
                }
                auto keys = cj.find("keys");
                if (keys == cj.end() || !keys->is_array() || keys->empty()) return fail(cw + " needs \"keys\"");
                for (const json& k : *keys) {
                    std::array<float, 4> v{};
                    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !ReadValue(k[1], curve.property, v))
                        return fail(cw + ": a key must be [time, value] with a value for " + prop->get<std::string>());
                    curve.keys.emplace_back(k[0].get<float>(), v);
                }
                // A stable sort keeps keys of equal time in written order, which decides the
                // direction of a jump.
                std::stable_sort(curve.keys.begin(), curve.keys.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                // A clip is never cut before its last key: a duration of 1 with a key at 1.5
                // becomes 1.5, while a duration of 3 stays 3 and holds the final pose.
                state.duration = std::max(state.duration, curve.keys.back().first);
                state.curves.push_back(std::move(curve));
            }
        }
        c.states[it.key()] = std::move(state);
    }
    // Having no entry is allowed; nothing then plays until Play is called.
    if (!c.entry.empty() && !c.states.count(c.entry)) return fail("the entry state \"" + c.entry + "\" does not exist");
    if (auto ts = j.find("transitions"); ts != j.end()) {
        if (!ts->is_array()) return fail("\"transitions\" must be a list");
        int index = 0;
        for (const json& tj : *ts) {
            const std::string tw = "transition " + std::to_string(index++);
            AnimTransition t;
            if (!tj.is_object() || !tj.contains("to") || !tj["to"].is_string())
                return fail(tw + " needs \"to\", a state's name");
            t.to = tj["to"].get<std::string>();
            // A transition without "from" can be taken from every state but its own target.
            t.from = "Any";
            if (auto f = tj.find("from"); f != tj.end()) {
                if (!f->is_string()) return fail(tw + ": \"from\" must be a state's name");
                t.from = f->get<std::string>();
            }
            if (!c.states.count(t.to)) return fail(tw + " goes to \"" + t.to + "\", which does not exist");
            if (t.from != "Any" && !c.states.count(t.from))
                return fail(tw + " comes from \"" + t.from + "\", which does not exist");
            if (auto w = tj.find("when"); w != tj.end()) {
                if (!w->is_object()) return fail(tw + ": \"when\" must map parameters to true or false");
                for (auto it = w->begin(); it != w->end(); ++it) {
                    if (!it->is_boolean()) return fail(tw + ": \"" + it.key() + "\" must be true or false");
                    // Refused here because GetBool reads an unknown name as false, so a misspelt
                    // parameter would otherwise go unnoticed.
                    if (!c.parameters.count(it.key()))
                        return fail(tw + " tests \"" + it.key() + "\", which is not a parameter");
                    t.when.emplace_back(it.key(), it->get<bool>());
                }
            }
            if (auto a = tj.find("afterEnd"); a != tj.end()) {
                if (!a->is_boolean()) return fail(tw + ": \"afterEnd\" must be true or false");
                t.afterEnd = a->get<bool>();
            }
            c.transitions.push_back(std::move(t));
        }
    }
    return true;
}

// Guards the cache map only. The controllers in it are const and can be read without it; they stay
// cached until the program ends.
std::mutex g_cacheMutex;
std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

// Parses into a new controller, so a failure leaves the current one playing. Success resets the
// bools and clears the state, and nothing moves until Play is called or Start picks the entry.
bool Animator::Load(const json& controller, const std::string& origin) {
    auto c = std::make_shared<AnimatorController>();
    if (!Parse(controller, origin, *c)) return false;
    _controller = std::move(c);
    _bools = _controller->parameters;
    _state.clear();
    return true;
}

bool Animator::LoadResource(const std::string& resource) {
    {
        // The lock is not held while the file is read and parsed. Two threads may thus load the
        // same resource at once; the later one replaces the cache entry, and each Animator keeps
        // the controller it has.
        std::lock_guard lock(g_cacheMutex);
        if (auto it = Cache().find(resource); it != Cache().end()) {
            _controller = it->second;
            _bools = _controller->parameters;
            _state.clear();
            return true;
        }
    }
    json j;
    if (!Resources::LoadJson(resource, j)) return false;
    // Failures are not cached, so the next call tries again.
    if (!Load(j, resource)) return false;
    std::lock_guard lock(g_cacheMutex);
    Cache()[resource] = _controller;
    return true;
}

// _stateStart comes from this clock as well, so switching unscaledTime while a state plays would
// mix two time lines.
double Animator::Now() const { return unscaledTime ? GetTime().UnscaledNow() : GetTime().Now(); }

bool Animator::HasState(const std::string& state) const { return _controller && _controller->states.count(state); }

// Playing the current state restarts it. The pose for time 0 is applied at once, so what the last
// state left does not linger until the next LateUpdate. An unknown name changes nothing.
void Animator::Play(const std::string& state) {
    if (!HasState(state)) {
        Log::Warning("Animator on '" + Object().Path() + "' has no state \"" + state + "\"");
        return;
    }
    _state = state;
    _stateStart = Now();
    _ended = false;
    Apply(0.0);
}

// Only stores the value; transitions look at it in the next LateUpdate.
void Animator::SetBool(const std::string& name, bool value) {
    if (!_controller || !_controller->parameters.count(name)) {
        Log::Warning("Animator on '" + Object().Path() + "' has no parameter \"" + name + "\"");
        return;
    }
    _bools[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = _bools.find(name);
    return it != _bools.end() && it->second;
}

double Animator::StateTime() const { return _state.empty() ? 0.0 : Now() - _stateStart; }

void Animator::Start() {
    // A state already chosen through Play before Start is kept.
    if (_state.empty() && _controller && !_controller->entry.empty()) Play(_controller->entry);
}

// Takes at most one transition per call, the first that matches, so the order in the JSON is the
// priority.
void Animator::Transitions() {
    for (const AnimTransition& t : _controller->transitions) {
        if (t.from != "Any" && t.from != _state) continue;
        // Without this an "Any" transition whose conditions stay true would restart its own target
        // every frame. Naming a state as both "from" and "to" does allow such a restart.
        if (t.from == "Any" && t.to == _state) continue;
        // _ended is set only for states that do not loop, so an afterEnd transition never leaves a
        // looping one.
        if (t.afterEnd && !_ended) continue;
        const bool match = std::all_of(t.when.begin(), t.when.end(),
                                       [&](const auto& w) { return GetBool(w.first) == w.second; });
        if (!match) continue;
        Play(t.to);
        return;
    }
}

void Animator::LateUpdate() {
    if (!_controller || _state.empty()) return;
    const AnimState& state = _controller->states.at(_state);
    // _ended makes this happen once per play. A frame usually lands past the end, say at 1.02 s of
    // a 1 s clip, and the curves then give their last values, so the final pose is exact.
    if (!state.loop && !_ended && StateTime() >= double(state.duration)) {
        _ended = true;
        Apply(StateTime());
        // Copied, because the handler may call Play and overwrite _state.
        const std::string ended = _state;
        if (onStateEnd) onStateEnd(ended);
        if (_state != ended) return;  // the handler played another state
    }
    const std::string before = _state;
    Transitions();
    // After a change of state Play has already posed the targets. An ended state is still applied
    // every frame, so its final pose overrides what other code writes to the same properties.
    if (_state == before) Apply(StateTime());
}

void Animator::Apply(double t) {
    if (!_controller || _state.empty()) return;
    const AnimState& state = _controller->states.at(_state);
    float at = float(t);
    // At 5 s a 2 s loop stands at 1 s. The test for a positive duration keeps fmod from dividing
    // by zero.
    if (state.loop && state.duration > 0) at = float(std::fmod(t, double(state.duration)));
    for (const AnimCurve& curve : state.curves) {
        GameObject* target = curve.path.empty() ? &Object() : Object().FindChild(curve.path);
        // A path that finds no child skips that curve alone; the others still run.
        if (!target) continue;
        const std::array<float, 4> v = curve.At(at);
        switch (curve.property) {
            case AnimProperty::Position:
                // UI objects move by their anchored position, others by their local position with
                // z kept.
                if (auto* rt = target->GetComponent<RectTransform>())
                    rt->anchoredPosition = {v[0], v[1]};
                else
                    target->SetLocalPosition({v[0], v[1], target->LocalPosition().z});
                break;
            case AnimProperty::Scale:
                target->SetLocalScale({v[0], v[1], target->LocalScale().z});
                break;
            case AnimProperty::Rotation:
                target->SetLocalEulerZ(v[0]);
                break;
            case AnimProperty::Alpha:
                // A CanvasGroup on the target takes precedence, leaving the Graphic's own alpha
                // untouched.
                if (auto* g = target->GetComponent<CanvasGroup>())
                    g->alpha = v[0];
                else if (auto* graphic = target->GetComponent<Graphic>())
                    graphic->color.a = v[0];
                break;
            case AnimProperty::Colour:
                // Writes alpha as well, so on the same Graphic the later of an alpha and a colour
                // curve in the list wins.
                if (auto* graphic = target->GetComponent<Graphic>()) graphic->color = Color{v[0], v[1], v[2], v[3]};
                break;
        }
    }
}

}  // namespace engine::ui
