/*
 * Runs the SDK's life cycle on one scene component. Startup walks the registration list, obtains
 * each service, then awaits the start-up steps in turn. Focus, pause and quit callbacks all lead
 * to StopGame or ContinueGame, which pass the change to the services in Essentials and to event
 * handlers. Much of the state is static and outlives a component, so ResetForNewRun has to clear
 * it.
 */
#include "sdk/core/TesselMain.h"

#include <map>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/WebClient.h"
#include "sdk/core/CoreLogger.h"
#include "sdk/core/TAction.h"
#include "sdk/core/TData.h"

namespace {
// The core's own entry must stay first: ResetForNewRun erases everything after index 0.
std::vector<TesselMain::Registration>& List() {
    static std::vector<TesselMain::Registration> list = {
        {"TData", typeid(TData), [](TesselMain&) -> ITMainInit* { return &TData::Instance(); }},
    };
    return list;
}
// What the start-up obtained this run, one per registered type.
std::map<std::type_index, ITMainInit*>& Obtained() {
    // These pointers do not own anything. Plain classes are owned by Owned(), the rest by the
    // scene or by their own accessor.
    static std::map<std::type_index, ITMainInit*> obtained;
    return obtained;
}
std::vector<std::unique_ptr<ITMainInit>>& Owned() {
    static std::vector<std::unique_ptr<ITMainInit>> owned;
    return owned;
}
}  // namespace

void TesselMain::Register(Registration registration) {
    // The first registration of a type wins; a later one is dropped even if its name or its way of
    // obtaining differs.
    for (const auto& r : List())
        if (r.type == registration.type) return;
    List().push_back(std::move(registration));
}

const std::vector<TesselMain::Registration>& TesselMain::Registrations() { return List(); }

ITMainInit* TesselMain::KeepOwned(std::unique_ptr<ITMainInit> made) {
    Owned().push_back(std::move(made));
    return Owned().back().get();
}

ITMainInit* TesselMain::Obtain(TesselMain& main, const Registration& registration) {
    auto& obtained = Obtained();
    if (auto it = obtained.find(registration.type); it != obtained.end()) return it->second;
    ITMainInit* made = registration.obtain ? registration.obtain(main) : nullptr;
    // A null result is not remembered, so a later call for the same type tries again.
    if (made) obtained[registration.type] = made;
    return made;
}

// False until some callback or the start-up has recorded a thread.
bool TesselMain::OnMainThread() { return MainThreadId && *MainThreadId == std::this_thread::get_id(); }

TesselMain* TesselMain::Instance(engine::Scene& scene) {
    // The kept pointer counts only for the scene it belongs to; asking with another scene searches
    // that scene's roots and moves _instance over.
    if (_instance && &_instance->GetScene() == &scene) return _instance;
    engine::GameObject* object = nullptr;
    for (engine::GameObject* root : scene.Roots())
        if (root->Name() == ObjectName && !root->IsDestroyPending()) {
            object = root;
            break;
        }
    if (!object) object = &scene.CreateObject(ObjectName);
    TesselMain* main = object->GetComponent<TesselMain>();
    if (!main) main = &object->AddComponent<TesselMain>();
    main->SetEnabled(true);
    if (ApplicationRunning) scene.KeepOnSceneChange(*object);
    _instance = main;
    return main;
}

void TesselMain::Init(engine::Scene& scene) {
    if (!ExecStates::CanStart(InitState)) return;
    TesselMain* main = Instance(scene);
    if (!main->Object().ActiveInHierarchy()) main->Object().SetActive(true);
    main->StartRoutine(main->Startup());
}

engine::Routine TesselMain::Startup() {
    RecordMainThread();
    InitState = ExecState::Processing;
    Essentials.clear();
    std::vector<ITInit*> steps;
    for (const Registration& r : Registrations()) {
        ITMainInit* made = Obtain(*this, r);
        auto* essential = dynamic_cast<ITEssential*>(made);
        // A class may implement both interfaces and then lands in both lists. A null `made` casts
        // to null twice and so ends in the failure branch below.
        auto* step = dynamic_cast<ITInit*>(made);
        if (!essential && !step) {
            CoreLogger::Error("Failed to created instance of type: " + r.typeName);
            InitState = ExecState::Failed;
            co_return;
        }
        if (essential) Essentials.push_back(essential);
        if (step) steps.push_back(step);
    }
    // Steps begin only after the whole list was obtained, so a registration that fails stops the
    // start-up before any Init has run.
    for (ITInit* step : steps) {
        engine::Routine routine = step->Init();
        if (routine.Valid()) co_await routine;
    }
    InitState = ExecState::Succeed;
    CoreLogger::Info("the SDK has started");
    OnInitComplete.Raise(nullptr, {});
}

engine::Routine TesselMain::DrainActions() {
    // Checked once per wake-up, so after quitting the loop ends at its next turn, up to about a
    // second later.
    while (ApplicationRunning) {
        TAction::DrainQueue();
        co_await engine::WaitSeconds{1.0f};
    }
}

void TesselMain::Awake() {
    // An instance already chosen is kept; a second component does not take its place.
    if (!_instance) _instance = this;
    ApplicationRunning = true;
}

void TesselMain::Start() {
    RecordMainThread();
    StartRoutine(DrainActions());
}

void TesselMain::Update() {
    OnUpdate.Raise(this, {});
    MainThreadAction::RunPending();
}

void TesselMain::OnDestroy() {
    // Destroying some other TesselMain must not clear the pointer to the current one.
    if (_instance == this) _instance = nullptr;
}

void TesselMain::OnApplicationFocus(bool hasFocus) {
    RecordMainThread();
    if (hasFocus)
        ContinueGame();
    else
        StopGame();
}

void TesselMain::OnApplicationPause(bool paused) {
    RecordMainThread();
    if (paused)
        StopGame();
    else
        ContinueGame();
}

void TesselMain::OnApplicationQuit() {
    RecordMainThread();
    // Cleared first so that DrainActions stops handing out queued work.
    ApplicationRunning = false;
    // Requests in flight end now rather than at their timeout.
    engine::WebClient::CancelAll();
    StopGame();
}

void TesselMain::StopGame() {
    // One interruption can bring both a lost focus and a pause, and a quit may follow. The flag
    // lets the first one act and ignores the others until ContinueGame clears it.
    if (gameStop) return;
    gameStop = true;
    // Handlers run before the services, so what they save in TData is in the map when its
    // OnPostStop writes the file.
    OnGameStop.Raise(this, {});
    for (ITEssential* essential : Essentials) {
        // Caught per service, so one that throws does not keep those after it from being told.
        try {
            essential->OnPostStop();
        } catch (const std::exception& e) {
            CoreLogger::Error(e);
        }
    }
}

void TesselMain::ContinueGame() {
    if (!gameStop) return;
    gameStop = false;
    for (ITEssential* essential : Essentials) {
        try {
            essential->OnPreContinue();
        } catch (const std::exception& e) {
            CoreLogger::Error(e);
        }
    }
    // The reverse of stopping: services are told first, so handlers find them already continued.
    OnGameContinue.Raise(this, {});
}

void TesselMain::ResetForNewRun() {
    _instance = nullptr;
    InitState = ExecState::NotStarted;
    Essentials.clear();
    MainThreadId.reset();
    OnInitComplete.Clear();
    ApplicationRunning = false;
    // The raw pointers in Essentials and Obtained go before Owned destroys the objects behind
    // them. TData's instance is not reset here; that takes TData::ResetInstance.
    Obtained().clear();
    Owned().clear();
    List().erase(List().begin() + 1, List().end());
    TAction::ClearQueue();
    engine::WebClient::ResetCancel();
}
