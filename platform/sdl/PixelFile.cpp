/*
 * Moves pictures between files and a packed pixel array by way of an SDL surface. Both directions
 * use SDL_PIXELFORMAT_RGBA32, whose bytes lie in the order r, g, b, a on every platform, as the
 * fields of Rgba do, so no channel is shuffled by hand. Each function holds the Libraries open
 * while it works.
 */
#include "platform/sdl/PixelFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>


namespace engine::sdl {

bool ReadPixelFile(const std::filesystem::path& file, PixelImage& out, std::string& error) {
    Libraries libraries;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        error = file.string() + ": not a picture that can be read (" + IMG_GetError() + ")";
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = file.string() + ": " + SDL_GetError();
        return false;
    }
    // `out` is first touched here, so a failed load or conversion leaves it as it was.
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(std::size_t(rgba->w) * std::size_t(rgba->h));
    SDL_LockSurface(rgba);
    // Copied row by row because the surface's rows may be padded, while out.pixels has no gaps.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.pixels[std::size_t(y) * std::size_t(rgba->w)],
                    static_cast<const unsigned char*>(rgba->pixels) + std::size_t(y) * std::size_t(rgba->pitch),
                    std::size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool WritePng(const std::filesystem::path& file, const PixelImage& image, std::string& error) {
    // SDL will read width * height pixels from the array, so the count must match exactly: 3 x 2
    // needs 6.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != std::size_t(image.width) * std::size_t(image.height)) {
        error = file.string() + ": no pixels to write";
        return false;
    }
    Libraries libraries;
    // The surface borrows the image's pixels, and freeing it leaves them alone. The cast is there
    // because SDL takes a non-const pointer.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba*>(image.pixels.data()), image.width,
                                                              image.height, 32, image.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = file.string() + ": " + SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) error = file.string() + ": cannot write the picture (" + IMG_GetError() + ")";
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine::sdl
