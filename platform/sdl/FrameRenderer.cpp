#include "platform/sdl/FrameRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace engine::sdl {

namespace {

Uint8 Channel(float c) { return Uint8(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

void Tint(SDL_Texture* texture, const Color& c, bool keepColour) {
    if (keepColour)
        SDL_SetTextureColorMod(texture, 255, 255, 255);
    else
        SDL_SetTextureColorMod(texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(texture, Channel(c.a));
}

// The layer is scaled by the mask's alpha, or by its complement.
const SDL_BlendMode kKeepInside =
    SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                               SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
const SDL_BlendMode kKeepOutside =
    SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                               SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
// A layer drawn with ordinary blending onto transparency holds premultiplied colour.
const SDL_BlendMode kPremultipliedOver =
    SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                               SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);

SDL_Rect Enclosing(const SDL_FRect& r) {
    const int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    const int x1 = int(std::ceil(r.x + r.w)), y1 = int(std::ceil(r.y + r.h));
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
    return out;
}

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

void ClearRect(SDL_Renderer* renderer, const SDL_Rect& r) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer, &r);
}

}  // namespace

struct FrameRenderer::Placement {
    SDL_FRect dst;     // before rotation, viewport pixels
    SDL_FRect bounds;  // after rotation
    double angle = 0;  // clockwise on screen
    int flip = SDL_FLIP_NONE;
    bool visible = false;
};

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, bool present)
    : _renderer(renderer), _present(present), _images(renderer), _text(renderer) {}

FrameRenderer::~FrameRenderer() {
    for (SDL_Texture* t : {_layer, _maskLayer, _scratch})
        if (t) SDL_DestroyTexture(t);
}

void FrameRenderer::UseTarget(SDL_Texture* target, const PixelRect* clip) {
    SDL_SetRenderTarget(_renderer, target);
    if (target) {
        SDL_RenderSetViewport(_renderer, nullptr);
    } else {
        const SDL_Rect v{_viewport.x, _viewport.y, _viewport.width, _viewport.height};
        SDL_RenderSetViewport(_renderer, &v);
    }
    const SDL_Rect all{0, 0, _viewport.width, _viewport.height};
    const SDL_Rect c = clip ? SDL_Rect{clip->x, clip->y, clip->width, clip->height} : all;
    SDL_RenderSetClipRect(_renderer, &c);
}

bool FrameRenderer::EnsureLayers() {
    const PixelSize size{_viewport.width, _viewport.height};
    if (_layer && _maskLayer && _scratch && _layerSize == size) return true;
    for (SDL_Texture** t : {&_layer, &_maskLayer, &_scratch})
        if (*t) SDL_DestroyTexture(std::exchange(*t, nullptr));
    _layer = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.width, size.height);
    _maskLayer =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.width, size.height);
    _scratch =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, size.width, size.height);
    if (!_layer || !_maskLayer || !_scratch) {
        static bool warned = false;
        if (!warned) Log::Warning(std::string("Renderer: no layers for sprite masks: ") + SDL_GetError());
        warned = true;
        return false;
    }
    _layerSize = size;
    SDL_SetTextureBlendMode(_scratch, SDL_BLENDMODE_BLEND);
    _gpuMasks = SDL_SetTextureBlendMode(_maskLayer, kKeepInside) == 0 &&
                SDL_SetTextureBlendMode(_maskLayer, kKeepOutside) == 0 &&
                SDL_SetTextureBlendMode(_layer, kPremultipliedOver) == 0;
    return true;
}

bool FrameRenderer::Place(const std::string& image, Vector3 position, float rotation, Vector2 scale,
                          Placement& out) {
    const PixelSize view{_viewport.width, _viewport.height};
    const Vector2 natural = _images.NaturalSize(image);
    const float ppu = PixelsPerUnit(_camera, view);
    const float w = natural.x / SpritePixelsPerUnit * std::fabs(scale.x) * ppu;
    const float h = natural.y / SpritePixelsPerUnit * std::fabs(scale.y) * ppu;
    if (!(w > 0.01f && h > 0.01f) || !std::isfinite(w) || !std::isfinite(h)) return false;
    const Vector2 c = WorldToTarget(_camera, position, view);
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return false;
    out.dst = {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    // An upright sprite (or a square one turned by a quarter) gets whole-pixel
    // edges, each rounded on its own: the renderers cut fractions off position
    // and size separately, which leaves one-pixel seams between tiles and
    // worm segments that should join.
    const bool upright = std::fabs(std::remainder(rotation, 180.0f)) < 0.01f;
    const bool quarter = std::fabs(std::remainder(rotation, 90.0f)) < 0.01f && std::fabs(w - h) < 0.01f;
    if (upright || quarter) {
        const float x0 = std::round(out.dst.x), y0 = std::round(out.dst.y);
        out.dst = {x0, y0, std::round(c.x + w * 0.5f) - x0, std::round(c.y + h * 0.5f) - y0};
        if (out.dst.w < 1.0f || out.dst.h < 1.0f) out.dst = {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    }
    out.angle = -double(rotation);  // the world turns counter-clockwise, SDL clockwise
    const double rad = double(rotation) * double(math::Deg2Rad);
    const float cs = float(std::fabs(std::cos(rad))), sn = float(std::fabs(std::sin(rad)));
    const float hw = 0.5f * (w * cs + h * sn), hh = 0.5f * (w * sn + h * cs);
    out.bounds = {c.x - hw, c.y - hh, 2 * hw, 2 * hh};
    out.flip = (scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
    out.visible = out.bounds.x < float(view.width) && out.bounds.y < float(view.height) &&
                  out.bounds.x + out.bounds.w > 0 && out.bounds.y + out.bounds.h > 0;
    return true;
}

void FrameRenderer::DrawSprite(const SpriteItem& sprite) {
    Placement p;
    if (!Place(sprite.image, sprite.position, sprite.rotation, sprite.scale, p) || !p.visible) return;
    const ImageCache::Picture picture = _images.Get(sprite.image, p.dst.w, p.dst.h);
    if (!picture.texture) return;
    Tint(picture.texture, sprite.tint, picture.missing);
    const int flip = p.flip ^ (sprite.flipX ? SDL_FLIP_HORIZONTAL : 0) ^ (sprite.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(_renderer, picture.texture, nullptr, &p.dst, p.angle, nullptr, SDL_RendererFlip(flip));
}

void FrameRenderer::DrawMaskedRun(const DrawList& list, std::size_t first, std::size_t last) {
    const SpriteItem& head = list.sprites[first];
    const bool inside = head.maskInteraction == MaskInteraction::VisibleInsideMask;
    const SDL_Rect all{0, 0, _viewport.width, _viewport.height};

    SDL_Rect spriteBounds{0, 0, 0, 0}, maskBounds{0, 0, 0, 0};
    for (std::size_t i = first; i < last; ++i) {
        const SpriteItem& s = list.sprites[i];
        Placement p;
        if (Place(s.image, s.position, s.rotation, s.scale, p) && p.visible)
            spriteBounds = Union(spriteBounds, Enclosing(p.bounds));
    }
    for (std::uint32_t m : head.masks) {
        if (m >= list.masks.size()) continue;
        const MaskItem& mask = list.masks[m];
        Placement p;
        if (Place(mask.image, mask.position, mask.rotation, mask.scale, p) && p.visible)
            maskBounds = Union(maskBounds, Enclosing(p.bounds));
    }
    SDL_Rect region = Intersection(spriteBounds, all);
    if (inside) region = Intersection(region, maskBounds);
    if (Empty(region)) return;  // nothing shows
    if (!inside && Empty(Intersection(region, maskBounds))) {
        for (std::size_t i = first; i < last; ++i) DrawSprite(list.sprites[i]);  // no mask over them
        return;
    }
    if (!EnsureLayers()) {
        for (std::size_t i = first; i < last; ++i) DrawSprite(list.sprites[i]);
        return;
    }
    const PixelRect clip{region.x, region.y, region.w, region.h};

    UseTarget(_layer, &clip);
    ClearRect(_renderer, region);
    for (std::size_t i = first; i < last; ++i) DrawSprite(list.sprites[i]);

    UseTarget(_maskLayer, &clip);
    ClearRect(_renderer, region);
    SDL_SetTextureBlendMode(_maskLayer, SDL_BLENDMODE_BLEND);
    for (std::uint32_t m : head.masks) {
        if (m >= list.masks.size()) continue;
        const MaskItem& mask = list.masks[m];
        Placement p;
        if (!Place(mask.image, mask.position, mask.rotation, mask.scale, p) || !p.visible) continue;
        const ImageCache::Picture picture = _images.Get(mask.image, p.dst.w, p.dst.h);
        if (!picture.texture) continue;
        Tint(picture.texture, Color::White(), true);
        SDL_RenderCopyExF(_renderer, picture.texture, nullptr, &p.dst, p.angle, nullptr, SDL_RendererFlip(p.flip));
    }

    if (_gpuMasks) {
        UseTarget(_layer, &clip);
        SDL_SetTextureBlendMode(_maskLayer, inside ? kKeepInside : kKeepOutside);
        SDL_RenderCopy(_renderer, _maskLayer, &region, &region);
        UseTarget(nullptr, nullptr);
        SDL_SetTextureBlendMode(_layer, kPremultipliedOver);
        SDL_SetTextureColorMod(_layer, 255, 255, 255);
        SDL_SetTextureAlphaMod(_layer, 255);
        SDL_RenderCopy(_renderer, _layer, &region, &region);
        return;
    }

    // On the CPU: alpha times the mask's coverage, the colour back to straight alpha.
    const std::size_t count = std::size_t(region.w) * std::size_t(region.h);
    _pixels.resize(count);
    _maskPixels.resize(count);
    const int pitch = region.w * 4;
    UseTarget(_layer, nullptr);
    const bool readLayer = SDL_RenderReadPixels(_renderer, &region, SDL_PIXELFORMAT_ARGB8888, _pixels.data(), pitch) == 0;
    UseTarget(_maskLayer, nullptr);
    const bool readMask =
        SDL_RenderReadPixels(_renderer, &region, SDL_PIXELFORMAT_ARGB8888, _maskPixels.data(), pitch) == 0;
    UseTarget(nullptr, nullptr);
    if (!readLayer || !readMask) return;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = _pixels[i];
        const std::uint32_t la = p >> 24;
        const std::uint32_t m = _maskPixels[i] >> 24;
        const std::uint32_t f = inside ? m : 255 - m;
        const std::uint32_t a = (la * f + 127) / 255;
        if (a == 0 || la == 0) {
            _pixels[i] = 0;
            continue;
        }
        auto straight = [la](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + la / 2) / la); };
        _pixels[i] = (a << 24) | (straight((p >> 16) & 255) << 16) | (straight((p >> 8) & 255) << 8) |
                     straight(p & 255);
    }
    const SDL_Rect src{0, 0, region.w, region.h};
    SDL_UpdateTexture(_scratch, &src, _pixels.data(), pitch);
    SDL_RenderCopy(_renderer, _scratch, &src, &region);
}

void FrameRenderer::DrawCanvas(const CanvasItem& item) {
    const float k = CanvasScale({_viewport.width, _viewport.height});
    const SDL_FRect r{item.position.x * k, item.position.y * k, item.size.x * k, item.size.y * k};
    if (!item.image.empty()) {
        const ImageCache::Picture picture = _images.Get(item.image, r.w, r.h);
        if (!picture.texture) return;
        Tint(picture.texture, item.tint, picture.missing);
        SDL_RenderCopyF(_renderer, picture.texture, nullptr, &r);
    } else if (!item.text.empty()) {
        const float size = item.fontSize > 0 ? item.fontSize : (item.size.y > 0 ? item.size.y * 0.6f : 40.0f);
        const TextCache::Line line = _text.Get(item.text, int(std::lround(size * k)));
        if (!line.texture || line.width <= 0) return;
        const float fit = r.w > 0 ? std::min(1.0f, r.w / float(line.width)) : 1.0f;
        const float w = float(line.width) * fit, h = float(line.height) * fit;
        const float x = r.w > 0 ? r.x + (r.w - w) * 0.5f : r.x;
        const float y = r.h > 0 ? r.y + (r.h - h) * 0.5f : r.y;
        const SDL_FRect dst{x, y, w, h};
        Tint(line.texture, item.tint, false);
        SDL_RenderCopyF(_renderer, line.texture, nullptr, &dst);
    } else if (r.w > 0 && r.h > 0) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_renderer, Channel(item.tint.r), Channel(item.tint.g), Channel(item.tint.b),
                               Channel(item.tint.a));
        SDL_RenderFillRectF(_renderer, &r);
    }
}

void FrameRenderer::Draw(const DrawList& list) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    _viewport = Letterbox({w, h});
    _camera = list.camera;

    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_RenderSetViewport(_renderer, nullptr);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);

    if (_viewport.width > 0 && _viewport.height > 0) {
        UseTarget(nullptr, nullptr);
        if (_camera.present) {
            const Color& bg = _camera.background;
            SDL_SetRenderDrawColor(_renderer, Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
            const SDL_Rect all{0, 0, _viewport.width, _viewport.height};
            SDL_RenderFillRect(_renderer, &all);
            const std::size_t n = list.sprites.size();
            for (std::size_t i = 0; i < n;) {
                const SpriteItem& s = list.sprites[i];
                if (s.maskInteraction == MaskInteraction::None) {
                    DrawSprite(s);
                    ++i;
                    continue;
                }
                std::size_t j = i + 1;
                while (j < n && list.sprites[j].maskInteraction == s.maskInteraction &&
                       list.sprites[j].masks == s.masks)
                    ++j;
                DrawMaskedRun(list, i, j);
                i = j;
            }
        }
        for (const CanvasItem& item : list.canvas) DrawCanvas(item);
    }
    _images.EndFrame();
    _text.EndFrame();
    if (_present) SDL_RenderPresent(_renderer);
}

}  // namespace engine::sdl
