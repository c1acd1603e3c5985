#pragma once
// Rasters kept on disk between runs, so that a start does not draw every SVG
// again. An entry holds one picture at one size: a header (a magic word, the
// size, the key of the SVG's content, a checksum of the pixels) and the
// pixels, 32-bit ARGB, row after row. Nothing in an entry is trusted: a
// reader checks every field and the checksum, and says why it refuses one.
// Pure C++: no SDL.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {

// The key of a picture file's content (64-bit FNV-1a, with the format's
// version folded in).
std::uint64_t ContentKey(std::string_view bytes);

struct Raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // width * height, ARGB
};

// The bytes of an entry.
std::string EncodeRaster(const Raster& raster, std::uint64_t contentKey);
// The raster of an entry, when it is whole and was made for exactly that
// content and size; otherwise nullopt, with `problem` saying why.
std::optional<Raster> DecodeRaster(std::string_view bytes, std::uint64_t contentKey, int width, int height,
                                   std::string* problem = nullptr);

// The entry's file in `folder` for that content and size.
std::filesystem::path RasterFile(const std::filesystem::path& folder, std::uint64_t contentKey, int width, int height);
// Reads an entry (nullopt: absent, unreadable or refused).
std::optional<Raster> ReadRaster(const std::filesystem::path& file, std::uint64_t contentKey, int width, int height,
                                 std::string* problem = nullptr);
// Writes an entry whole or not at all (WriteFileAtomically); false with
// `problem` on failure.
bool WriteRaster(const std::filesystem::path& file, const Raster& raster, std::uint64_t contentKey,
                 std::string* problem = nullptr);

}  // namespace engine::sdl
