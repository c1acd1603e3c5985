/*
 * Resolves a kind of cell or a row name to a template address through the object table and copies
 * that template into the scene. Both SpawnObject overloads end in SpawnFromAddress, which reports
 * a failure with the description its caller prepared. ObjectSystem has to be set before a piece is
 * asked for, and Awake has to run before other code can reach the spawner through Instance.
 */
#include "game/pieces/TUVSpawner.h"

#include "game/core/TUVRules.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Template.h"

void TUVSpawner::Awake() { Instance = this; }

void TUVSpawner::OnDestroy() {
    // A newer spawner may already have stored itself here, and its pointer must survive the end of
    // the older one.
    if (Instance == this) Instance = nullptr;
}

TUVObject* TUVSpawner::SpawnObject(EnumObject enumObject, const ObjectsMatrixMap& enumObjects, int x, int y) {
    // Returns before the table is tested, so an empty cell logs no error even when no table is
    // set.
    if (enumObject == EnumObject::None) return nullptr;
    const std::string kind(EnumObjectName(enumObject));
    if (!ObjectSystem) {
        engine::Log::Error("TUVSpawner: no object table is set, so no " + kind + " can be made");
        return nullptr;
    }
    std::string address;
    std::string what;
    // These two kinds are looked up by row name, which depends on the matrix, so the neighbouring
    // cells must be filled in before the call.
    if (enumObject == EnumObject::Thorn || enumObject == EnumObject::Earth) {
        const std::string_view name = enumObject == EnumObject::Thorn ? TUVRules::CheckThorn(enumObjects, x, y)
                                                                      : TUVRules::CheckEarth(enumObjects, x, y);
        address = ObjectSystem->GetObjectAddress(name);
        what = "row \"" + std::string(name) + "\" (" + kind + " at " + std::to_string(x) + ", " +
               std::to_string(y) + ")";
    } else {
        address = ObjectSystem->GetObjectAddress(enumObject);
        what = "kind " + kind;
    }
    return SpawnFromAddress(address, what);
}

TUVObject* TUVSpawner::SpawnObject(std::string_view name) {
    if (name.empty()) return nullptr;
    const std::string what = "row \"" + std::string(name) + "\"";
    if (!ObjectSystem) {
        engine::Log::Error("TUVSpawner: no object table is set, so " + what + " can not be made");
        return nullptr;
    }
    return SpawnFromAddress(ObjectSystem->GetObjectAddress(name), what);
}

TUVObject* TUVSpawner::SpawnFromAddress(const std::string& address, const std::string& what) {
    if (address.empty()) {
        // ObjectSystem can be dereferenced because both callers return early when it is null.
        engine::Log::Error("TUVSpawner: the object table " + ObjectSystem->Origin + " has no template for " + what);
        return nullptr;
    }
    engine::GameObject* copy = engine::Templates::Instantiate(GetScene(), address, &Object());
    if (!copy) {
        engine::Log::Error("TUVSpawner: the template \"" + address + "\" of " + what + " could not be made");
        return nullptr;
    }
    TUVObject* piece = copy->GetComponent<TUVObject>();
    if (!piece) {
        engine::Log::Error("TUVSpawner: the template \"" + address + "\" of " + what + " has no board piece");
        // The copy is already a child in the scene; without this it would stay there while the
        // caller gets only nullptr.
        GetScene().Destroy(copy);
        return nullptr;
    }
    return piece;
}
