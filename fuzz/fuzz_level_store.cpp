// The level store's JSON: parsed as a resource is, read, written and read back.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "FuzzTables.h"
#include "game/pieces/LevelData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json document;
    if (!fuzz::ReadJson(data, size, document)) return 0;
    TUVMapMatrixStoreSystem store;
    store.FromJson(document, "fuzz");
    // Reading has to drop such records itself, because code that lays a level out, as the replay
    // target does, passes each record's cell straight to the board.
    for (const auto& level : store.MapMatrixInfoList)
        for (const auto& record : level.ObjectInfoList)
            fuzz::Check(record.Object != EnumObject::None && ObjectsMatrixMap::Contains(record.x, record.y),
                        "a record off the board or of no kind was kept");

    // Runs on the records that passed the loop above, so reading the written text must not drop or
    // alter a single one.
    fuzz::CheckReadsBack(store, &TUVMapMatrixStoreSystem::MapMatrixInfoList);
    return 0;
}
