/*
 * Hands out pictures by name as SDL textures and keeps them for later frames. The first request
 * for a name reads its file into an entry. A PNG is then decoded once, at its own size, while an
 * SVG keeps its bytes and gets one texture for each whole-pixel size asked for, from the raster
 * cache on disk or drawn afresh. Get stamps what it returns with the frame counter; EndFrame
 * advances that counter and drops stale SVG sizes by it. A name that fails at some step stays
 * marked missing and is drawn magenta.
 */
#include "platform/sdl/Images.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/FileRead.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/sdl/RasterCache.h"
#include "platform/sdl/SvgSize.h"

namespace engine::sdl {

namespace {
// Opaque's shift by 24 and the pixels kept on disk both rely on this layout, one 32-bit word a
// pixel with alpha on top.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;
// An older size not drawn for this many frames is let go.
constexpr std::uint64_t kKeepFrames = 120;
// Picture files larger than this are not art.
constexpr std::size_t kMaxFileBytes = 16u << 20;

// Width goes in the high half, height in the low: 2 by 3 gives 0x0000000200000003, so 2x3 and 3x2
// stay apart.
std::uint64_t SizeKey(int w, int h) { return (std::uint64_t(std::uint32_t(w)) << 32) | std::uint32_t(h); }

// A null surface gives a null texture, so callers need only check the result. The surface stays
// the caller's to free.
SDL_Texture* TextureFrom(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

// Another pixel format answers false, the cautious reply, because the loop can only read alpha
// from kFormat words. Rows are stepped by pitch, which may be wider than the pixels.
bool Opaque(const SDL_Surface* s) {
    if (s->format->format != kFormat) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + std::size_t(y) * std::size_t(s->pitch));
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xff) return false;
    }
    return true;
}

// A PNG's size from its header, without decoding it.
bool PngSize(const std::string& bytes, int& w, int& h) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes are the signature (8), the first chunk's length and type (4 + 4), then width and
    // height (4 + 4), so the reads at 16 and 20 stay in bounds.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), sig, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) return false;
    // PNG numbers are big-endian: 00 00 01 2C gives 300. The unsigned cast keeps a byte of 0x80 or
    // more from spreading its sign over the higher bits.
    auto be = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
        return v;
    };
    const std::uint32_t pw = be(16), ph = be(20);
    if (pw == 0 || ph == 0 || pw > 16384 || ph > 16384) return false;
    w = int(pw);
    h = int(ph);
    return true;
}
}  // namespace

ImageCache::ImageCache(SDL_Renderer* renderer, std::filesystem::path diskCache)
    : _renderer(renderer), _disk(std::move(diskCache)) {
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, kFormat)) {
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
        _magenta = SDL_CreateTextureFromSurface(renderer, s);
        SDL_FreeSurface(s);
        if (_magenta) SDL_SetTextureScaleMode(_magenta, SDL_ScaleModeNearest);
    }
}

// The renderer must outlive the cache: SDL frees a renderer's textures along with it.
ImageCache::~ImageCache() {
    for (auto& [name, entry] : _entries)
        for (auto& [side, sized] : entry.sizes) SDL_DestroyTexture(sized.texture);
    if (_magenta) SDL_DestroyTexture(_magenta);
}

// The vector file wins when both exist; an empty path means neither was found.
std::filesystem::path ImageCache::FileFor(const std::string& name) {
    for (const char* ext : {".svg", ".png"}) {
        std::filesystem::path file = Resources::Find(name + ext, "", true);
        if (!file.empty()) return file;
    }
    return {};
}

// The textures go first, since resetting the entry would lose their handles. The entry stays in
// the map, so a bad name is neither read nor warned about again.
void ImageCache::MarkMissing(const std::string& name, Entry& entry, const std::string& why) {
    for (auto& [side, sized] : entry.sizes) SDL_DestroyTexture(sized.texture);
    entry = Entry{};
    entry.missing = true;
    Log::Warning("Image \"" + name + "\" " + why + "; it is drawn as a magenta square");
}

ImageCache::Entry& ImageCache::Load(const std::string& name) {
    auto [it, fresh] = _entries.try_emplace(name);
    Entry& entry = it->second;
    if (!fresh) return entry;
    const std::filesystem::path file = FileFor(name);
    if (file.empty()) {
        MarkMissing(name, entry, "is missing (no " + name + ".svg or .png in the content folder)");
        return entry;
    }
    FileRead read = ReadFileLimited(file, kMaxFileBytes);
    if (!read.Ok() || read.text.empty()) {
        MarkMissing(name, entry,
                    "can not be read from " + file.string() + (read.Ok() ? std::string(" (empty)") : ": " + read.error));
        return entry;
    }
    std::optional<std::string> bytes = std::move(read.text);
    entry.vector = file.extension() == ".svg";
    if (entry.vector) {
        std::string problem;
        const std::optional<SvgSize> size = ReadSvgSize(*bytes, &problem);
        if (!size) {
            MarkMissing(name, entry, "is not a readable picture (" + file.string() + ": " + problem + ")");
            return entry;
        }
        // Rounded, but at least one pixel: 0.3 would otherwise become 0.
        entry.width = std::max(1, int(std::lround(size->width)));
        entry.height = std::max(1, int(std::lround(size->height)));
        // Rasters on disk are looked up by this key and the size, not by the picture's name.
        entry.contentKey = ContentKey(*bytes);
    } else if (!PngSize(*bytes, entry.width, entry.height)) {
        MarkMissing(name, entry, "is not a readable picture (" + file.string() + ": not a PNG of a usable size)");
        return entry;
    }
    entry.bytes = std::move(*bytes);
    return entry;
}

bool ImageCache::LoadPng(const std::string& name, Entry& entry) {
    entry.loaded = true;
    // The stream reads entry.bytes in place, so they may be dropped only after decoding. The 1
    // makes the loader close the stream.
    SDL_Surface* loaded = IMG_LoadTyped_RW(SDL_RWFromConstMem(entry.bytes.data(), int(entry.bytes.size())), 1, "PNG");
    SDL_Surface* surface = loaded ? SDL_ConvertSurfaceFormat(loaded, kFormat, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!surface) {
        MarkMissing(name, entry, std::string("is not a readable picture (") + IMG_GetError() + ")");
        return false;
    }
    Sized sized{TextureFrom(_renderer, surface), _frame, Opaque(surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!sized.texture) {
        MarkMissing(name, entry, std::string("could not become a texture: ") + SDL_GetError());
        return false;
    }
    // The one texture is all a PNG needs from here on, and EndFrame does not drop it; clear alone
    // would keep the memory.
    entry.bytes.clear();
    entry.bytes.shrink_to_fit();
    entry.sizes[SizeKey(sized.width, sized.height)] = sized;
    return true;
}

// On false the entry has been marked missing, which drops its other sizes too.
bool ImageCache::Rasterise(const std::string& name, Entry& entry, int w, int h, Sized& out) {
    SDL_Surface* surface = nullptr;
    const std::filesystem::path disk = _disk.empty() ? std::filesystem::path{} : RasterFile(_disk, entry.contentKey, w, h);
    std::optional<Raster> cached;
    if (!disk.empty()) cached = ReadRaster(disk, entry.contentKey, w, h);
    if (cached) {
        // This surface borrows the pixels of cached, which therefore has to live until the surface
        // is freed below.
        surface = SDL_CreateRGBSurfaceWithFormatFrom(cached->pixels.data(), w, h, 32, w * 4, kFormat);
        ++_diskHits;
    } else {
        SDL_RWops* source = SDL_RWFromConstMem(entry.bytes.data(), int(entry.bytes.size()));
        SDL_Surface* drawn = source ? IMG_LoadSizedSVG_RW(source, w, h) : nullptr;  // does not close its source
        if (source) SDL_RWclose(source);
        ++_rasterisations;
        if (drawn && drawn->w == w && drawn->h == h && drawn->format->format != kFormat) {
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(drawn, kFormat, 0);
            SDL_FreeSurface(drawn);
            drawn = converted;
        } else if (drawn && (drawn->w != w || drawn->h != h)) {
            // Exactly the asked size, in the one format: a stretched raster would undo the point.
            SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat);
            if (exact) {
                SDL_FillRect(exact, nullptr, 0);
                // Copy, don't blend: over the cleared surface, blending would store a colour of
                // 200 at alpha 128 as about 100, and drawing would darken it again.
                SDL_SetSurfaceBlendMode(drawn, SDL_BLENDMODE_NONE);
                SDL_BlitScaled(drawn, nullptr, exact, nullptr);
            }
            SDL_FreeSurface(drawn);
            drawn = exact;
        }
        surface = drawn;
        if (surface && !disk.empty()) {
            Raster raster;
            raster.width = w;
            raster.height = h;
            raster.pixels.resize(std::size_t(w) * std::size_t(h));
            // Row by row, because the surface's rows may be padded while the raster's are packed.
            for (int y = 0; y < h; ++y)
                std::memcpy(raster.pixels.data() + std::size_t(y) * std::size_t(w),
                            static_cast<const Uint8*>(surface->pixels) + std::size_t(y) * std::size_t(surface->pitch),
                            std::size_t(w) * 4);
            std::string problem;
            if (!WriteRaster(disk, raster, entry.contentKey, &problem)) {
                Log::Warning("Images: the raster cache is not written (" + problem + "); pictures are drawn afresh");
                // One failed write turns the disk cache off, reads included, for this object's
                // lifetime; the picture just drawn is still used.
                _disk.clear();
            }
        }
    }
    if (!surface) {
        MarkMissing(name, entry, std::string("could not be rasterised: ") + IMG_GetError());
        return false;
    }
    out = Sized{TextureFrom(_renderer, surface), _frame, Opaque(surface), w, h};
    SDL_FreeSurface(surface);
    if (!out.texture) {
        MarkMissing(name, entry, std::string("could not become a texture: ") + SDL_GetError());
        return false;
    }
    return true;
}

Vector2 ImageCache::NaturalSize(const std::string& name) {
    const Entry& entry = Load(name);
    return {float(entry.width), float(entry.height)};
}

// The size and cap matter only for an SVG; a PNG comes back at its own size. The texture remains
// the cache's, so callers must not destroy it.
ImageCache::Picture ImageCache::Get(const std::string& name, int width, int height, int cap) {
    Entry& entry = Load(name);
    if (!entry.missing && !entry.vector && !entry.loaded) LoadPng(name, entry);
    if (entry.missing) return {_magenta, true, false, 4, 4};
    if (!entry.vector) {
        // A loaded PNG that is not missing has exactly one size, so begin() is valid.
        Sized& only = entry.sizes.begin()->second;
        only.lastUsed = _frame;
        return {only.texture, false, only.opaque, only.width, only.height};
    }
    int w = std::max(1, width), h = std::max(1, height);
    cap = std::clamp(cap, 1, MaxRasterSide);
    if (w > cap || h > cap) {
        // Both sides shrink by one factor: 1000x500 with a cap of 400 gives 400x200. The clamp
        // keeps a thin side alive: 2000x1 would round to a height of 0.
        const double k = double(cap) / double(std::max(w, h));
        w = std::clamp(int(std::lround(w * k)), 1, cap);
        h = std::clamp(int(std::lround(h * k)), 1, cap);
    }
    const std::uint64_t key = SizeKey(w, h);
    auto it = entry.sizes.find(key);
    if (it == entry.sizes.end()) {
        Sized sized;
        // The failure has reset the entry's sizes, so the iterator must not be used after it.
        if (!Rasterise(name, entry, w, h, sized)) return {_magenta, true, false, 4, 4};
        it = entry.sizes.emplace(key, sized).first;
    }
    it->second.lastUsed = _frame;
    return {it->second.texture, false, it->second.opaque, it->second.width, it->second.height};
}

// Sweeps on every 30th call. The most recently used size stays however old it is, so a picture
// long out of view can return without being rasterised. Another size last used in frame 100 is
// stale from frame 221 and goes at the sweep of frame 240.
void ImageCache::EndFrame() {
    ++_frame;
    if (_frame % 30 != 0) return;
    for (auto& [name, entry] : _entries) {
        if (!entry.vector || entry.sizes.size() < 2) continue;
        std::uint64_t newest = 0;
        for (const auto& [key, sized] : entry.sizes) newest = std::max(newest, sized.lastUsed);
        for (auto it = entry.sizes.begin(); it != entry.sizes.end();) {
            if (it->second.lastUsed != newest && it->second.lastUsed + kKeepFrames < _frame) {
                SDL_DestroyTexture(it->second.texture);
                it = entry.sizes.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Counts the pictures' textures in all their sizes, without the magenta one.
std::size_t ImageCache::TextureCount() const {
    std::size_t n = 0;
    for (const auto& [name, entry] : _entries) n += entry.sizes.size();
    return n;
}

}  // namespace engine::sdl
