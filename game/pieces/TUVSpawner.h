#pragma once
// Creates board pieces from their object templates: the object table names the
// template of a kind of cell (or of an object name), and every copy becomes a
// child of the spawner's object.
#include <memory>
#include <string>
#include <string_view>

#include "game/core/GridModel.h"
#include "game/pieces/LevelData.h"
#include "game/pieces/TUVObject.h"
#include "platform/Component.h"

class TUVSpawner : public engine::Component {
public:
    // The spawner of the game scene, set when it is created.
    static inline TUVSpawner* Instance = nullptr;

    // The object table. Set in the scene (a template names its resource,
    // "ObjectSystem": "Data/ObjectSystem").
    std::shared_ptr<TUVObjectSystem> ObjectSystem;

    // The piece for cell (x, y) of a level matrix: None makes nothing; a Thorn
    // or Earth cell takes the row that the terrain tiling names from its
    // neighbours in `enumObjects`; any other kind takes the row of that kind.
    // Returns the copy's TUVObject, or nullptr (with an error naming the kind,
    // row or template) when there is no row, no template or no TUVObject.
    TUVObject* SpawnObject(EnumObject enumObject, const ObjectsMatrixMap& enumObjects, int x, int y);
    // The piece of the named row; an empty name makes nothing.
    TUVObject* SpawnObject(std::string_view name);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    TUVObject* SpawnFromAddress(const std::string& address, const std::string& what);
};
