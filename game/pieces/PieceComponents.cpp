#include "game/pieces/PieceComponents.h"

#include <memory>
#include <string>

#include "game/pieces/FitToCamera.h"
#include "game/pieces/LevelData.h"
#include "game/pieces/TUVCamera.h"
#include "game/pieces/TUVObject.h"
#include "game/pieces/TUVRock.h"
#include "game/pieces/TUVSpawner.h"
#include "game/pieces/TUVWinGate.h"
#include "game/pieces/WormComponents.h"
#include "platform/Render.h"
#include "platform/Template.h"

void RegisterPieceComponents() {
    using engine::ComponentRegistry;
    using engine::FieldReader;
    engine::RegisterEngineComponents();
    RegisterObjectComponents();  // the plain piece base and the apple
    ComponentRegistry::Register<TUVRock>("TUVRock",
                                         [](TUVRock& rock, FieldReader& r) { BindTUVPieceOfWormFields(rock, r); });
    ComponentRegistry::Register<TUVWinGate>("TUVWinGate", [](TUVWinGate& gate, FieldReader& r) {
        BindTUVObjectFields(gate, r);
        r.Read("Speed", gate.Speed);
    });
    // "ObjectSystem" names the object table's resource ("Data/ObjectSystem").
    ComponentRegistry::Register<TUVSpawner>("TUVSpawner", [](TUVSpawner& spawner, FieldReader& r) {
        std::string table;
        if (!r.Read("ObjectSystem", table)) return;
        auto system = std::make_shared<TUVObjectSystem>();
        system->LoadFromResource(table);  // every problem is logged by the load, naming the table
        spawner.ObjectSystem = std::move(system);
    });
    // "MyCamera" is the path of the object that carries the Camera.
    ComponentRegistry::Register<TUVCamera>(
        "TUVCamera", [](TUVCamera& camera, FieldReader& r) { r.ReadComponent("MyCamera", camera.MyCamera); });
    ComponentRegistry::Register<FitToCamera>(
        "FitToCamera", [](FitToCamera& fit, FieldReader& r) { r.Read("HeightAtScaleOne", fit.HeightAtScaleOne); });
}
