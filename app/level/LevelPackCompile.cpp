/*
 * Turns loaded level files and their solutions into the level store and hint list, going through
 * the level system for the store.
 */
#include "app/level/LevelPack.h"

namespace level_pack {

std::vector<EnumInput> InputsOf(std::string_view moves) {
    std::vector<EnumInput> inputs;
    // Letters that SolverInput maps to None are dropped, so a hint may be shorter than its text.
    for (const char letter : moves)
        if (const EnumInput input = SolverInput(letter); input != EnumInput::None) inputs.push_back(input);
    return inputs;
}

CompiledPack CompilePack(const std::vector<PackFile>& files, const std::vector<std::string>& solutions) {
    TUVMapMatrixLevelSystem system;
    for (const PackFile& file : files) system.MapDatas.emplace_back().MapMatrix = EnumObjectGrid::FromBoard(file.board.Matrix);
    system.SaveToMapMatrixStoreSystem();
    CompiledPack pack;
    pack.store = system.MapMatrixStoreSystem;
    for (const std::string& solution : solutions) pack.hints.HintInfos.push_back({InputsOf(solution)});
    return pack;
}

}  // namespace level_pack
