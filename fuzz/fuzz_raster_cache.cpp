// Entries of the raster cache in the data folder: whatever bytes a file holds
// are checked before a pixel is used, and an entry written reads back whole.
// The input's first two bytes give the size asked for, the rest is the entry.
#include <algorithm>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "platform/sdl/RasterCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int width = data[0] % 16 + 1, height = data[1] % 16 + 1;
    const std::string_view entry = fuzz::Text(data + 2, size - 2);
    const std::uint64_t key = engine::sdl::ContentKey("art/apple");
    std::string problem;
    if (const auto raster = engine::sdl::DecodeRaster(entry, key, width, height, &problem))
        fuzz::Check(raster->width == width && raster->height == height &&
                        raster->pixels.size() == std::size_t(width) * std::size_t(height),
                    "an entry of another size was accepted");
    else
        fuzz::Check(!problem.empty(), "a refused entry names no problem");

    // The same bytes as pixels: written, then read back as they were.
    engine::sdl::Raster made{width, height, std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height))};
    std::memcpy(made.pixels.data(), entry.data(), std::min(entry.size(), made.pixels.size() * 4));
    const auto back = engine::sdl::DecodeRaster(engine::sdl::EncodeRaster(made, key), key, width, height, &problem);
    fuzz::Check(back && back->pixels == made.pixels, "a written entry does not read back");
    return 0;
}
