#pragma once
// An animator: named states, each playing a clip of keyframes, bool
// parameters, and transitions between states when parameters match.
//
// The controller is JSON, in place or in a resource (content/<name>.json):
//
//   {"entry": "Idle",
//    "parameters": {"holding": false},
//    "states": {
//      "Idle": {"duration": 0.2, "loop": false,
//               "curves": [{"property": "scale", "keys": [[0, [1, 1]], [0.2, [0.9, 0.9]]]}]},
//      "Hold": {...}},
//    "transitions": [{"from": "Idle", "to": "Hold", "when": {"holding": true}},
//                    {"from": "Hold", "to": "Idle", "when": {"holding": false}, "afterEnd": true},
//                    {"from": "Any", "to": "Idle", "when": {...}}]}
//
// Properties: "position" (a RectTransform's anchoredPosition, else the local
// position; [x, y]), "scale" ([x, y]), "rotation" (degrees), "alpha" (a
// CanvasGroup's alpha, else the Graphic's colour alpha) and "color"
// ([r, g, b, a] or "#rrggbb"), each on the animator's object or on the child
// named by "path". Between keys the value goes linearly; before the first
// key and after the last it holds.
//
// Time is game time unless unscaledTime is set. A transition is taken in the
// frame its conditions hold (with afterEnd, only once the state's clip has
// run to its end). When a state that does not loop reaches its end,
// onStateEnd is called once with its name.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace engine::ui {

struct AnimatorController;

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    bool unscaledTime = false;
    std::function<void(const std::string& state)> onStateEnd;

    // Reads a controller; false with errors naming `origin` and the field.
    bool Load(const nlohmann::json& controller, const std::string& origin);
    bool LoadResource(const std::string& resource);

    // Starts the state from its beginning (its first keys apply at once).
    // An unknown state logs a warning and changes nothing.
    void Play(const std::string& state);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    bool HasState(const std::string& state) const;
    const std::string& CurrentState() const { return _state; }
    // Seconds into the current state.
    double StateTime() const;
    bool StateEnded() const { return _ended; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    double Now() const;
    void Apply(double t);
    void Transitions();
    std::shared_ptr<const AnimatorController> _controller;
    std::map<std::string, bool> _bools;
    std::string _state;
    double _stateStart = 0.0;
    bool _ended = false;
    bool _started = false;
};

}  // namespace engine::ui
