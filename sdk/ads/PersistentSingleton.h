#pragma once
// A component that exists once and survives scene changes. T derives from
// PersistentSingleton<T>, names itself in `static constexpr const char*
// TypeName`, and calls Register() from its Awake.
//
// Instance(scene): the registered one; else the first T among the scene's
// objects; else a new object "[PersistentSingleton-" + TypeName + "]" with a
// T on it.
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Scene.h"

namespace TSDK {

template <class T>
class PersistentSingleton : public engine::Component {
public:
    static T& Instance(engine::Scene& scene) {
        if (T* registered = _instance.Get()) return *registered;
        if (T* found = scene.template FindComponent<T>(true)) {
            _instance = found;
            return *found;
        }
        engine::GameObject& object = scene.CreateObject(std::string("[PersistentSingleton-") + T::TypeName + "]");
        T& made = object.template AddComponent<T>();
        _instance = &made;
        return made;
    }
    // The registered one, or nullptr.
    static T* Registered() { return _instance.Get(); }

protected:
    // The first one becomes the instance and is kept through scene changes;
    // any other destroys its own object and answers false.
    bool Register() {
        T* self = static_cast<T*>(this);
        if (T* registered = _instance.Get(); registered && registered != self) {
            GetScene().Destroy(&Object());
            return false;
        }
        _instance = self;
        GetScene().KeepOnSceneChange(Object());
        return true;
    }
    bool IsRegistered() const { return _instance.Get() == static_cast<const T*>(this); }

private:
    static inline engine::Handle<T> _instance;
};

}  // namespace TSDK
