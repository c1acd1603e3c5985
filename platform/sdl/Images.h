#pragma once
// Pictures by name, as textures of one renderer. "art/earth_01" is
// content/art/earth_01.svg, or content/art/earth_01.png where the picture is
// not vector. An SVG is rasterised at the size it is drawn (in steps, see
// RasterStep) and each size is kept while it is in use; a PNG is loaded once.
// A missing or malformed picture gets one warning naming it and is drawn as a
// magenta square.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

class ImageCache {
public:
    struct Picture {
        SDL_Texture* texture = nullptr;
        bool missing = false;  // the magenta stand-in
    };

    explicit ImageCache(SDL_Renderer* renderer);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The picture's own size in pixels (128 x 128 for a missing one).
    Vector2 NaturalSize(const std::string& name);
    // A texture for drawing the picture at about width x height target pixels.
    Picture Get(const std::string& name, float width, float height);
    // Once per frame: lets go of sizes that have not been drawn for a while.
    void EndFrame();

    // The file a picture name stands for: .svg first, then .png; empty when neither exists.
    static std::filesystem::path FileFor(const std::string& name);

    // Rasterised sizes held right now (tests and benchmarks).
    std::size_t TextureCount() const;

private:
    struct Sized {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };
    struct Entry {
        bool missing = false;
        bool vector = false;
        int width = 128, height = 128;
        std::string bytes;  // the SVG text, rasterised again for each size
        std::map<int, Sized> sizes;  // by the larger side in pixels
    };

    Entry& Load(const std::string& name);
    SDL_Texture* Rasterise(const std::string& name, Entry& entry, int largerSide);
    void MarkMissing(const std::string& name, Entry& entry, const std::string& why);

    SDL_Renderer* _renderer;
    SDL_Texture* _magenta = nullptr;
    std::unordered_map<std::string, Entry> _entries;
    std::uint64_t _frame = 1;
};

}  // namespace engine::sdl
