// The object table's JSON: read, indexed, looked up, written and read back.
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
    TUVObjectSystem table;
    table.FromJson(document, "fuzz");
    table.CreateHashTable();
    // Asks for each kind up to Thorn whether or not the input has a row for it, so missing rows
    // are looked up too; the answers are not checked.
    for (int kind = 0; kind <= int(EnumObject::Thorn); ++kind) table.GetObjectAddress(EnumObject(kind));
    for (const auto& row : table.ObjectInfos) {
        // Only a non-null answer is asked for: with two rows of one name, the lookup may return
        // either.
        fuzz::Check(table.GetCardInfo(row.Name) != nullptr, "a kept row cannot be found by its name");
        table.GetObjectAddress(row.Name);
    }

    fuzz::CheckReadsBack(table, &TUVObjectSystem::ObjectInfos);
    return 0;
}
