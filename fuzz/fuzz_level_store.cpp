// The level store's JSON: parsed as a resource is, read, written and read back.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "game/pieces/LevelData.h"
#include "platform/Resources.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json document;
    if (!engine::Resources::ParseJson(std::string(fuzz::Text(data, size)), "fuzz", document)) return 0;
    TUVMapMatrixStoreSystem store;
    store.FromJson(document, "fuzz");
    for (const auto& level : store.MapMatrixInfoList)
        for (const auto& record : level.ObjectInfoList)
            fuzz::Check(record.Object != EnumObject::None && ObjectsMatrixMap::Contains(record.x, record.y),
                        "a record off the board or of no kind was kept");

    // What is kept is written in a form that reads back whole.
    nlohmann::json written;
    fuzz::Check(engine::Resources::ParseJson(store.ToJsonText(), "written", written), "the written store is not JSON");
    TUVMapMatrixStoreSystem again;
    fuzz::Check(again.FromJson(written, "written"), "the written store is refused");
    fuzz::Check(again.MapMatrixInfoList == store.MapMatrixInfoList, "the written store reads back differently");
    return 0;
}
