// The hint table's JSON: parsed as a resource is, read, written and read back.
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
    TUVHintInfoSystem hints;
    hints.FromJson(document, "fuzz");
    for (const auto& hint : hints.HintInfos)
        for (EnumInput input : hint.InputList)
            fuzz::Check(input == EnumInput::Up || input == EnumInput::Down || input == EnumInput::Left ||
                            input == EnumInput::Right,
                        "a hint kept a move that is no direction");

    nlohmann::json written;
    fuzz::Check(engine::Resources::ParseJson(hints.ToJsonText(), "written", written), "the written table is not JSON");
    TUVHintInfoSystem again;
    fuzz::Check(again.FromJson(written, "written"), "the written table is refused");
    fuzz::Check(again.HintInfos == hints.HintInfos, "the written table reads back differently");
    return 0;
}
