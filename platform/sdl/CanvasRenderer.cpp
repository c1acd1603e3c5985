/*
 * Draws one canvas item at a time, scaled by `k` and moved by `origin`, as text, a plain
 * rectangle, a stretched picture or a nine-slice. DrawItem calls Draw and then restores the clip,
 * which Draw narrows to the item's own. Text wins over an image, and an item with neither is a
 * filled rectangle. FontMetrics measures with the same TextCache that draws, so layout and drawing
 * agree on the font.
 */
#include "platform/sdl/CanvasRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::sdl {

namespace {
Uint8 Channel(float c) { return Uint8(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer, ImageCache& images)
    : _renderer(renderer), _images(images), _text(renderer), _metrics(_text) {}

// Measures at the nearest whole pixel size and scales the result back. For size 20.4 the font is
// measured at 20, and a width of 100 becomes 102.
float CanvasRenderer::FontMetrics::Width(std::string_view utf8, float size) const {
    const int px = std::max(1, int(std::lround(size)));
    const int w = _text.Width(std::string(utf8), px);
    // A zero width may be genuine, so the headless estimate is used just when the font gives no
    // line height either.
    if (w <= 0 && !utf8.empty() && _text.LineSkip(px) == 0) return ui::HeadlessTextMetrics::Instance().Width(utf8, size);
    return float(w) * size / float(px);
}

float CanvasRenderer::FontMetrics::LineHeight(float size) const {
    const int px = std::max(1, int(std::lround(size)));
    const int skip = _text.LineSkip(px);
    if (skip <= 0) return ui::HeadlessTextMetrics::Instance().LineHeight(size);
    return float(skip) * size / float(px);
}

void CanvasRenderer::DrawItem(const CanvasItem& item, float k, Vector2 origin, const SDL_Rect& bound) {
    Draw(item, k, origin, bound);
    // Draw has several early returns, so the clip is put back here for whatever is drawn next.
    SDL_RenderSetClipRect(_renderer, &bound);
}

void CanvasRenderer::Draw(const CanvasItem& item, float k, Vector2 origin, const SDL_Rect& all) {
    SDL_Rect clip = all;
    if (!item.clip.Empty()) {
        // Floor and ceil widen the clip outwards to whole pixels: edges at 10.3 and 20.6 become 10
        // and 21.
        const int x0 = int(std::floor(origin.x + item.clip.x * k)), y0 = int(std::floor(origin.y + item.clip.y * k));
        const int x1 = int(std::ceil(origin.x + (item.clip.x + item.clip.width) * k));
        const int y1 = int(std::ceil(origin.y + (item.clip.y + item.clip.height) * k));
        const SDL_Rect c{x0, y0, x1 - x0, y1 - y0};
        if (!SDL_IntersectRect(&c, &all, &clip)) return;
    }
    SDL_RenderSetClipRect(_renderer, &clip);
    const SDL_FRect r{origin.x + item.position.x * k, origin.y + item.position.y * k, item.size.x * k, item.size.y * k};
    const double angle = -double(item.rotation);
    if (!item.text.empty()) {
        const float size = item.fontSize > 0 ? item.fontSize : 40.0f;
        const TextCache::Line line = _text.Get(item.text, int(std::lround(size * k)));
        if (!line.texture || line.width <= 0) return;
        // The line keeps its raster size, starts at the box's left edge and is centred in its
        // height: a 30-pixel line in a 50-pixel box at y 100 lands at 110.
        const SDL_FRect dst{std::round(r.x), std::round(r.y + (r.h - float(line.height)) * 0.5f), float(line.width),
                            float(line.height)};
        SDL_SetTextureColorMod(line.texture, Channel(item.tint.r), Channel(item.tint.g), Channel(item.tint.b));
        SDL_SetTextureAlphaMod(line.texture, Channel(item.tint.a));
        SDL_RenderCopyExF(_renderer, line.texture, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
        return;
    }
    if (item.image.empty()) {
        if (!(r.w > 0 && r.h > 0)) return;
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_renderer, Channel(item.tint.r), Channel(item.tint.g), Channel(item.tint.b),
                               Channel(item.tint.a));
        SDL_RenderFillRectF(_renderer, &r);
        return;
    }
    const bool sliced = item.border[0] > 0 || item.border[1] > 0 || item.border[2] > 0 || item.border[3] > 0;
    const Vector2 natural = _images.NaturalSize(item.image);
    const auto px = [](float v) { return std::max(1, int(std::lround(v))); };
    // A sliced picture is fetched at its natural size times `k`, so its corners match the canvas
    // scale; others are fetched at the size they are drawn.
    const ImageCache::Picture picture = sliced ? _images.Get(item.image, px(natural.x * k), px(natural.y * k))
                                               : _images.Get(item.image, px(r.w), px(r.h));
    if (!picture.texture) return;
    if (picture.missing)
        SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
    else
        SDL_SetTextureColorMod(picture.texture, Channel(item.tint.r), Channel(item.tint.g), Channel(item.tint.b));
    SDL_SetTextureAlphaMod(picture.texture, Channel(item.tint.a));
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    if (!sliced || natural.x <= 0 || natural.y <= 0) {
        SDL_RenderCopyExF(_renderer, picture.texture, nullptr, &r, angle, nullptr, SDL_FLIP_NONE);
        return;
    }
    // Nine pieces: the corners keep their size, the edges stretch one way, the middle both.
    int tw = 0, th = 0;
    SDL_QueryTexture(picture.texture, nullptr, nullptr, &tw, &th);
    // Borders are in natural pixels and need converting to texture pixels. With a natural width of
    // 100, a texture of 200 and borders of 10, the source cuts are 0, 20, 180 and 200.
    const float sx = float(tw) / natural.x, sy = float(th) / natural.y;
    const float srcX[4] = {0, item.border[0] * sx, float(tw) - item.border[2] * sx, float(tw)};
    const float srcY[4] = {0, item.border[1] * sy, float(th) - item.border[3] * sy, float(th)};
    // Each border takes at most half the box, so opposite corners can't overlap. Two borders of 60
    // in a width of 80 become 40 each, leaving no middle.
    const float l = std::min(item.border[0] * k, r.w / 2), rt = std::min(item.border[2] * k, r.w / 2);
    const float t = std::min(item.border[1] * k, r.h / 2), b = std::min(item.border[3] * k, r.h / 2);
    const float dstX[4] = {r.x, r.x + l, r.x + r.w - rt, r.x + r.w};
    const float dstY[4] = {r.y, r.y + t, r.y + r.h - b, r.y + r.h};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect src{int(std::lround(srcX[col])), int(std::lround(srcY[row])),
                               int(std::lround(srcX[col + 1] - srcX[col])), int(std::lround(srcY[row + 1] - srcY[row]))};
            const SDL_FRect dst{dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]};
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            SDL_RenderCopyF(_renderer, picture.texture, &src, &dst);
        }
}

}  // namespace engine::sdl
