#pragma once
// Pictures by name, as textures of one renderer. "art/earth_01" is
// content/art/earth_01.svg, or content/art/earth_01.png where the picture is
// not vector.
//
// Sizes. A picture's own size comes from its file's header (an SVG's width and
// height or viewBox, a PNG's header) without drawing it. An SVG is rasterised
// at exactly the whole-pixel size it is drawn at, once, and again only when
// that size changes; the size drawn most recently is always kept, older ones
// go once they have not been drawn for a while. A raster is never larger than
// the cap the caller gives (the target's size): a picture drawn larger is
// stretched from the capped raster. A PNG is decoded once, at its own size.
//
// The disk cache (optional: a folder, normally the data folder's cache).
// Rasters are kept there by the SVG's content and the size; an entry is
// checked (its header, size, content key and a checksum of its pixels) before
// it is used, and one that fails is ignored and written afresh.
//
// A missing or malformed picture gets one warning naming it and is drawn as
// a magenta square.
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
        bool opaque = false;   // every pixel of the raster is fully opaque
        int width = 0;         // the texture's size in pixels
        int height = 0;
    };

    explicit ImageCache(SDL_Renderer* renderer, std::filesystem::path diskCache = {});
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The picture's own size in pixels (128 x 128 for a missing one).
    Vector2 NaturalSize(const std::string& name);
    // A texture for drawing the picture at width x height pixels; its larger
    // side at most `cap` (at least 1).
    Picture Get(const std::string& name, int width, int height, int cap = MaxRasterSide);
    // Once per drawn frame: lets go of older sizes not drawn for a while.
    void EndFrame();

    // The file a picture name stands for: .svg first, then .png; empty when neither exists.
    static std::filesystem::path FileFor(const std::string& name);

    // Rasterised sizes held right now, and SVG rasterisations done so far,
    // and disk-cache entries used (tests and benchmarks).
    std::size_t TextureCount() const;
    std::uint64_t Rasterisations() const { return _rasterisations; }
    std::uint64_t DiskHits() const { return _diskHits; }

    static constexpr int MaxRasterSide = 4096;

private:
    struct Sized {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
        bool opaque = false;
        int width = 0, height = 0;
    };
    struct Entry {
        bool missing = false;
        bool vector = false;
        bool loaded = false;  // a PNG: decoded
        int width = 128, height = 128;
        std::string bytes;  // the file, kept to rasterise the SVG again at another size
        std::uint64_t contentKey = 0;
        std::map<std::uint64_t, Sized> sizes;  // by width << 32 | height
    };

    Entry& Load(const std::string& name);
    bool Rasterise(const std::string& name, Entry& entry, int width, int height, Sized& out);
    bool LoadPng(const std::string& name, Entry& entry);
    void MarkMissing(const std::string& name, Entry& entry, const std::string& why);
    std::filesystem::path DiskFile(const Entry& entry, int width, int height) const;

    SDL_Renderer* _renderer;
    std::filesystem::path _disk;
    SDL_Texture* _magenta = nullptr;
    std::unordered_map<std::string, Entry> _entries;
    std::uint64_t _frame = 1;
    std::uint64_t _rasterisations = 0;
    std::uint64_t _diskHits = 0;
};

}  // namespace engine::sdl
