// The hint table's JSON: parsed as a resource is, read, written and read back.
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
    TUVHintInfoSystem hints;
    // Whether the document was accepted is not looked at: whatever rows the table holds afterwards
    // must pass the checks below.
    hints.FromJson(document, "fuzz");
    for (const auto& hint : hints.HintInfos)
        for (EnumInput input : hint.InputList)
            fuzz::Check(input == EnumInput::Up || input == EnumInput::Down || input == EnumInput::Left ||
                            input == EnumInput::Right,
                        "a hint kept a move that is no direction");

    // Compares the kept rows, not the input, so dropped entries do no harm; a table left without
    // rows must still write text that FromJson accepts.
    fuzz::CheckReadsBack(hints, &TUVHintInfoSystem::HintInfos);
    return 0;
}
