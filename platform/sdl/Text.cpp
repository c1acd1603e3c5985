/*
 * Keeps text lines as white textures, keyed by text and pixel size, so a repeated line is not
 * rasterised again while it is kept. Get looks a line up and, when it is new, renders it with a
 * font that Font opens once per size. The frame counter that EndFrame advances stamps the lines in
 * use, and lines left unused are dropped by a periodic sweep.
 */
#include "platform/sdl/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace engine::sdl {

namespace {
constexpr std::uint64_t kKeepFrames = 120;

std::string FindFont() {
    // An empty variable counts as unset; the path is not checked here, so a bad one shows up when
    // Font opens it.
    if (const char* env = std::getenv("WRIGGLE_FONT"); env && *env) return env;
    if (auto own = Resources::Find("fonts/Text.ttf", "", true); !own.empty()) return own.string();
    for (const char* system : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                               "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                               "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(system, ec)) return system;
    }
    return {};
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : _renderer(renderer), _fontFile(FindFont()) {}

TextCache::~TextCache() {
    // Destroying a renderer frees its textures, so the cache must go before the renderer does.
    for (auto& [key, kept] : _lines) SDL_DestroyTexture(kept.line.texture);
    if (TTF_WasInit())
        for (auto& [size, font] : _fonts)
            if (font) TTF_CloseFont(font);
}

TTF_Font* TextCache::Font(int pixelSize) {
    // A null entry is kept too, so a size that failed is not tried again; SDL_ttf must be running
    // before a size is first asked for.
    auto [it, fresh] = _fonts.try_emplace(pixelSize, nullptr);
    if (!fresh) return it->second;
    if (!TTF_WasInit()) return nullptr;
    if (!_fontFile.empty()) it->second = TTF_OpenFont(_fontFile.c_str(), pixelSize);
    if (!it->second && !_warned) {
        _warned = true;
        Log::Warning("Fonts: no font to draw text with (" +
                     (_fontFile.empty() ? std::string("none found") : _fontFile + ": " + TTF_GetError()) +
                     "); text is not drawn");
    }
    return it->second;
}

TextCache::Line TextCache::Get(const std::string& text, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (text.empty()) return {};
    const auto key = std::make_pair(text, pixelSize);
    if (auto it = _lines.find(key); it != _lines.end()) {
        it->second.lastUsed = _frame;
        return it->second.line;
    }
    Line line;
    if (TTF_Font* font = Font(pixelSize)) {
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
            ++_rasterised;
            line.width = s->w;
            line.height = s->h;
            line.texture = SDL_CreateTextureFromSurface(_renderer, s);
            SDL_FreeSurface(s);
            if (line.texture) SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
        }
    }
    // An empty line is stored after a failure as well, so it is not retried on every frame. The
    // cache keeps the texture; the caller must not destroy it.
    _lines[key] = {line, _frame};
    return line;
}

int TextCache::Width(const std::string& text, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    int w = 0, h = 0;
    if (TTF_Font* font = Font(pixelSize); font && !text.empty()) TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return w;
}

int TextCache::LineSkip(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    TTF_Font* font = Font(pixelSize);
    return font ? TTF_FontLineSkip(font) : 0;
}

void TextCache::EndFrame() {
    ++_frame;
    if (_frame % 30 != 0) return;
    for (auto it = _lines.begin(); it != _lines.end();) {
        // A line last used in frame 100 is out of date from frame 221 and goes in the sweep of
        // frame 240.
        if (it->second.lastUsed + kKeepFrames < _frame) {
            SDL_DestroyTexture(it->second.line.texture);
            it = _lines.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
