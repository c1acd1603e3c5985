#pragma once
// Starts the remote-config platform: its dependency check, then analytics
// collection (whatever the check found). One per game; a second copy removes
// its own object.
#include "platform/Component.h"
#include "platform/Handle.h"

class FireBaseInit : public engine::Component {
public:
    static FireBaseInit* Instance() { return _instance.Get(); }

protected:
    void Awake() override;

private:
    static inline engine::Handle<FireBaseInit> _instance;
};
