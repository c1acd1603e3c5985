#pragma once
// Pictures as plain pixels, for content tools: a PNG or an SVG read into
// RGBA (an SVG at the size its file gives), and pixels written as a PNG.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/Offscreen.h"

namespace engine::sdl {

struct PixelImage {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;  // row by row from the top left
};

// False with the reason (naming the file) in `error`.
bool ReadPixelFile(const std::filesystem::path& file, PixelImage& out, std::string& error);
bool WritePng(const std::filesystem::path& file, const PixelImage& image, std::string& error);

}  // namespace engine::sdl
