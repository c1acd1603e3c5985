#include "platform/sdl/Images.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/sdl/ScreenSpace.h"

namespace engine::sdl {

namespace {
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;
// A size not drawn for this many frames is let go (the image's entry stays).
constexpr std::uint64_t kKeepFrames = 120;

SDL_Texture* TextureFrom(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}
}  // namespace

ImageCache::ImageCache(SDL_Renderer* renderer) : _renderer(renderer) {
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, kFormat)) {
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
        _magenta = SDL_CreateTextureFromSurface(renderer, s);
        SDL_FreeSurface(s);
        if (_magenta) SDL_SetTextureScaleMode(_magenta, SDL_ScaleModeNearest);
    }
}

ImageCache::~ImageCache() {
    for (auto& [name, entry] : _entries)
        for (auto& [side, sized] : entry.sizes) SDL_DestroyTexture(sized.texture);
    if (_magenta) SDL_DestroyTexture(_magenta);
}

std::filesystem::path ImageCache::FileFor(const std::string& name) {
    for (const char* ext : {".svg", ".png"}) {
        std::filesystem::path file = Resources::Find(name + ext, "", true);
        if (!file.empty()) return file;
    }
    return {};
}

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
    const auto bytes = Resources::ReadFile(file);
    if (!bytes || bytes->empty()) {
        MarkMissing(name, entry, "can not be read from " + file.string());
        return entry;
    }
    entry.vector = file.extension() == ".svg";
    // The natural size; for a PNG this is also the one texture it ever needs.
    SDL_Surface* surface =
        IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1, entry.vector ? "SVG" : "PNG");
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        if (surface) SDL_FreeSurface(surface);
        MarkMissing(name, entry, "is not a readable picture (" + file.string() + ": " + IMG_GetError() + ")");
        return entry;
    }
    entry.width = surface->w;
    entry.height = surface->h;
    const int side = std::max(entry.width, entry.height);
    if (entry.vector) {
        entry.bytes = *bytes;
        SDL_FreeSurface(surface);
    } else if (SDL_Texture* texture = TextureFrom(_renderer, surface)) {
        entry.sizes[side] = {texture, _frame};
    } else {
        MarkMissing(name, entry, std::string("could not become a texture: ") + SDL_GetError());
    }
    return entry;
}

SDL_Texture* ImageCache::Rasterise(const std::string& name, Entry& entry, int side) {
    const bool wide = entry.width >= entry.height;
    const int w = wide ? side : std::max(1, int(std::lround(double(side) * entry.width / entry.height)));
    const int h = wide ? std::max(1, int(std::lround(double(side) * entry.height / entry.width))) : side;
    SDL_RWops* source = SDL_RWFromConstMem(entry.bytes.data(), int(entry.bytes.size()));
    SDL_Surface* surface = source ? IMG_LoadSizedSVG_RW(source, w, h) : nullptr;  // does not close its source
    if (source) SDL_RWclose(source);
    if (!surface) {
        MarkMissing(name, entry, std::string("could not be rasterised: ") + IMG_GetError());
        return nullptr;
    }
    SDL_Texture* texture = TextureFrom(_renderer, surface);
    if (!texture) MarkMissing(name, entry, std::string("could not become a texture: ") + SDL_GetError());
    return texture;
}

Vector2 ImageCache::NaturalSize(const std::string& name) {
    const Entry& entry = Load(name);
    return {float(entry.width), float(entry.height)};
}

ImageCache::Picture ImageCache::Get(const std::string& name, float width, float height) {
    Entry& entry = Load(name);
    if (!entry.missing) {
        if (!entry.vector) {
            Sized& only = entry.sizes.begin()->second;
            only.lastUsed = _frame;
            return {only.texture, false};
        }
        const int side = RasterStep(std::max(width, height));
        auto it = entry.sizes.find(side);
        if (it == entry.sizes.end()) {
            if (SDL_Texture* texture = Rasterise(name, entry, side))
                it = entry.sizes.emplace(side, Sized{texture, _frame}).first;
        }
        if (!entry.missing && it != entry.sizes.end()) {
            it->second.lastUsed = _frame;
            return {it->second.texture, false};
        }
    }
    return {_magenta, true};
}

void ImageCache::EndFrame() {
    ++_frame;
    if (_frame % 30 != 0) return;
    for (auto& [name, entry] : _entries) {
        if (!entry.vector) continue;
        for (auto it = entry.sizes.begin(); it != entry.sizes.end();) {
            if (it->second.lastUsed + kKeepFrames < _frame) {
                SDL_DestroyTexture(it->second.texture);
                it = entry.sizes.erase(it);
            } else {
                ++it;
            }
        }
    }
}

std::size_t ImageCache::TextureCount() const {
    std::size_t n = 0;
    for (const auto& [name, entry] : _entries) n += entry.sizes.size();
    return n;
}

}  // namespace engine::sdl
