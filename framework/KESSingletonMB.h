#pragma once
// A behaviour that exists once: Instance(scene) answers the stored one, or
// the first T found in the scene, or a new T on a new object. Each T stores
// itself when it is created, so the most recent one wins.
//
//     class Coins : public KESSingletonMB<Coins> { ... };
//     Coins::Instance(scene).Add(5);
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Scene.h"

template <class T>
class KESSingletonMB : public engine::Component {
public:
    static T& Instance(engine::Scene& scene) {
        if (T* stored = _stored.Get()) return *stored;
        if (T* found = scene.FindComponent<T>(true)) {
            _stored = engine::Handle<T>(found);
            return *found;
        }
        T& made = scene.CreateObject(typeid(T).name()).template AddComponent<T>();
        _stored = engine::Handle<T>(&made);
        return made;
    }

protected:
    void Awake() override { _stored = engine::Handle<T>(static_cast<T*>(this)); }

private:
    static inline engine::Handle<T> _stored;
};
