// Board text as the level tool and the level files give it: parsed, checked,
// written back and read again; a legacy layout through the level-file reader.
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/level/LevelPack.h"
#include "game/pieces/BoardText.h"
#include "game/pieces/BoardValidate.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    BoardText board;
    std::vector<std::string> errors;
    const bool parsed = ParseBoardText(text, "fuzz.txt", board, errors);
    fuzz::Check(parsed == errors.empty(), "a refused board names no problem");
    std::vector<std::string> problems;
    ValidateBoard(board, problems);
    BoardWarnings(board);

    // What a board is written as reads back as the same board.
    BoardText again;
    std::vector<std::string> againErrors;
    fuzz::Check(ParseBoardText(FormatBoardFile(board), "again.txt", again, againErrors), "a written board is refused");
    fuzz::Check(again.Matrix == board.Matrix, "a written board reads back differently");

    // The level-file reader: size limit, legacy layouts.
    if (text.find("; layout:") != std::string_view::npos) {
        const auto file = fuzz::Scratch() / "level.txt";
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));
        BoardText level;
        std::vector<std::string> levelErrors;
        const bool loaded = level_pack::LoadLevelFile(file, level, levelErrors);
        fuzz::Check(loaded == levelErrors.empty(), "a refused level file names no problem");
    }
    return 0;
}
