/*
 * Connects picture files to the colour maths of ColourVision. One path reads each piece's art and
 * reduces it to a main colour; the other recolours an image in place, pixel by pixel.
 */
#include "tools/colours/ArtColours.h"

#include <cmath>
#include <cstdint>

namespace colours {

static_assert(sizeof(engine::sdl::Rgba) == 4, "pixels are read as four bytes each");

bool ReadPieceColours(const std::filesystem::path& artDir, std::vector<Rgb>& mains, std::string& error) {
    mains.clear();
    for (const Piece& piece : kPieces) {
        engine::sdl::PixelImage image;
        const std::filesystem::path file = artDir / piece.file;
        // On failure mains keeps the colours of the pieces before this one, so callers must check
        // the result before indexing it by piece.
        if (!engine::sdl::ReadPixelFile(file, image, error)) return false;
        const auto main =
            MainColour(reinterpret_cast<const unsigned char*>(image.pixels.data()), image.pixels.size());
        if (!main) {
            error = file.string() + ": no opaque pixel besides the outline and highlights";
            return false;
        }
        mains.push_back(*main);
    }
    return true;
}

void SimulateImage(Vision vision, engine::sdl::PixelImage& image) {
    // Needs values in 0..1, which Simulate returns for such input because ToSrgb clamps.
    auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(v * 255.0)); };
    for (engine::sdl::Rgba& p : image.pixels) {
        const Rgb c = Simulate(vision, {p.r / 255.0, p.g / 255.0, p.b / 255.0});
        p.r = byte(c.r);
        p.g = byte(c.g);
        p.b = byte(c.b);
    }
}

}  // namespace colours
