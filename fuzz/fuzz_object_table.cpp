// The object table's JSON: read, indexed, looked up, written and read back.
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
    TUVObjectSystem table;
    table.FromJson(document, "fuzz");
    table.CreateHashTable();
    for (int kind = 0; kind <= int(EnumObject::Thorn); ++kind) table.GetObjectAddress(EnumObject(kind));
    for (const auto& row : table.ObjectInfos) {
        fuzz::Check(table.GetCardInfo(row.Name) != nullptr, "a kept row cannot be found by its name");
        table.GetObjectAddress(row.Name);
    }

    nlohmann::json written;
    fuzz::Check(engine::Resources::ParseJson(table.ToJsonText(), "written", written), "the written table is not JSON");
    TUVObjectSystem again;
    fuzz::Check(again.FromJson(written, "written"), "the written table is refused");
    fuzz::Check(again.ObjectInfos == table.ObjectInfos, "the written table reads back differently");
    return 0;
}
