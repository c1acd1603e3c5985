#pragma once
// The colour checks on pictures: the pieces' main colours read from their art
// files, and a whole picture (a screenshot) as seen with a vision.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/PixelFile.h"
#include "tools/colours/ColourVision.h"

namespace colours {

// The main colour of every piece of kPieces, in that order, read from
// `artDir`; false with a message naming the file on the first that fails.
bool ReadPieceColours(const std::filesystem::path& artDir, std::vector<Rgb>& mains, std::string& error);

// Every pixel as seen with `vision` (alpha kept).
void SimulateImage(Vision vision, engine::sdl::PixelImage& image);

}  // namespace colours
