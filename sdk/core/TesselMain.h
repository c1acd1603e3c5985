#pragma once
// The SDK's persistent scene object "Tessel" and its component: it starts the
// SDK's services once per run, tells them when the game stops (focus lost,
// paused, quitting) and continues (focus back, resumed), raises OnUpdate
// every frame, and drains the background action queue once a second.
//
// Start-up (Init): a routine on the instance records the main thread, builds
// the essential services and then runs every start-up step to its end, one
// after the other, in the order of the registration list; InitState ends
// Succeed (and OnInitComplete is raised once) or Failed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

#include "platform/Component.h"
#include "platform/Routine.h"
#include "sdk/core/ExecState.h"
#include "sdk/core/TEvent.h"
#include "sdk/core/TInterfaces.h"

namespace engine {
class Scene;
}

class TesselMain : public engine::Component {
public:
    static constexpr const char* ObjectName = "Tessel";

    // The instance; on first use (for this scene) it finds the object
    // "Tessel" or makes it, takes its TesselMain or adds one, enables it and
    // keeps it across scene changes.
    static TesselMain* Instance(engine::Scene& scene);
    // The instance, when there is one.
    static TesselMain* Instance() { return _instance; }

    // The start-up hook, run once when the game starts.
    static void Init(engine::Scene& scene);
    static bool InitComplete() { return InitState == ExecState::Succeed; }

    // The component of type T on the SDK's object, added first if missing.
    template <class T>
    T& AddIfNotExist() {
        if (T* existing = Object().GetComponent<T>()) return *existing;
        return Object().AddComponent<T>();
    }

    // The registration list: what the start-up obtains, in this order, each
    // once per run. A plain class is made with its parameterless
    // constructor; a scene component is attached with AddIfNotExist; a
    // shared service is taken from its own accessor.
    struct Registration {
        std::string typeName;
        std::type_index type;
        std::function<ITMainInit*(TesselMain&)> obtain;
    };
    template <class T>
    static void RegisterPlain(const std::string& typeName) {
        Register({typeName, typeid(T), [](TesselMain&) -> ITMainInit* { return KeepOwned(std::make_unique<T>()); }});
    }
    template <class T>
    static void RegisterComponent(const std::string& typeName) {
        Register({typeName, typeid(T), [](TesselMain& main) -> ITMainInit* { return &main.AddIfNotExist<T>(); }});
    }
    template <class T>
    static void RegisterShared(const std::string& typeName, T& (*instance)()) {
        Register({typeName, typeid(T), [instance](TesselMain&) -> ITMainInit* { return &instance(); }});
    }
    // Adds to the list unless the type is already in it.
    static void Register(Registration registration);
    static const std::vector<Registration>& Registrations();

    static inline ExecState InitState = ExecState::NotStarted;
    static inline std::vector<ITEssential*> Essentials;
    static inline std::optional<std::thread::id> MainThreadId;
    static inline TEvent OnInitComplete;
    static inline bool ApplicationRunning = false;
    static bool OnMainThread();

    TEvent OnGameStop, OnGameContinue, OnUpdate;
    bool gameStop = false;

    // Forgets everything this run set up: the instance pointer, the state,
    // the services, the registrations (except the core's own) and queued
    // actions (a new run of the game, in tests and tools).
    static void ResetForNewRun();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    static ITMainInit* KeepOwned(std::unique_ptr<ITMainInit> made);
    static ITMainInit* Obtain(TesselMain& main, const Registration& registration);
    static void RecordMainThread() { MainThreadId = std::this_thread::get_id(); }

    engine::Routine Startup();
    engine::Routine DrainActions();
    void StopGame();
    void ContinueGame();

    static inline TesselMain* _instance = nullptr;
};
