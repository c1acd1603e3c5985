/*
 * Draws a frame from a DrawList, repainting just the parts that changed since the last one.
 * CollectUnits turns sprites, masked runs and canvas items into units with bounds and a key. Draw
 * compares these keys with those of the shown frame and gathers the differences as damaged
 * rectangles. World units that don't move are kept in the `_still` texture, which is copied under
 * the moving ones; the canvas goes on top. `_mainTarget` and `_mainClip` tell the drawing methods
 * where to return after using a mask layer, so they must be set before units are drawn.
 */
#include "platform/sdl/FrameRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/Log.h"

namespace engine::sdl {

namespace {

// Clamping comes first, as a value above 1 would wrap round in a Uint8. 0.5 gives 127.5, which
// rounds to 128.
Uint8 Channel(float c) { return Uint8(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

// SDL keeps these factors on the texture, and cached textures are used by several items, so they
// are set again before each draw.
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
// A mask alpha of 0.25 leaves 0.75 of the layer's colour and alpha. Both are scaled alike because
// the layer's colour is premultiplied.
const SDL_BlendMode kKeepOutside =
    SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                               SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
// A layer drawn with ordinary blending onto transparency holds premultiplied colour.
const SDL_BlendMode kPremultipliedOver =
    SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                               SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);

SDL_Rect ToSdl(const PixelRect& r) { return {r.x, r.y, r.width, r.height}; }

bool Empty(const PixelRect& r) { return r.width <= 0 || r.height <= 0; }

// The smallest whole-pixel rectangle around `r`, widened by `margin` on each side. From x 10.3 and
// width 5.2 with margin 2 it spans 8 to 18. The limits of 1.0e8 keep the conversion to int in
// range.
PixelRect Enclosing(const SDL_FRect& r, int margin = 0) {
    const int x0 = int(std::floor(std::max(r.x, -1.0e8f))) - margin;
    const int y0 = int(std::floor(std::max(r.y, -1.0e8f))) - margin;
    const int x1 = int(std::ceil(std::min(r.x + r.w, 1.0e8f))) + margin;
    const int y1 = int(std::ceil(std::min(r.y + r.h, 1.0e8f))) + margin;
    return {x0, y0, x1 - x0, y1 - y0};
}

// Empty rectangles are left out, so a hull can start from a default PixelRect without being pulled
// to the origin.
PixelRect Union(const PixelRect& a, const PixelRect& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Right and bottom edges are exclusive: rectangles that merely touch have no intersection, and
// Overlap is false for them.
PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const PixelRect& a, const PixelRect& b) { return !Empty(Intersection(a, b)); }

PixelRect Shifted(const PixelRect& r, int dx, int dy) { return Empty(r) ? r : PixelRect{r.x + dx, r.y + dy, r.width, r.height}; }

bool Inside(const PixelRect& inner, const PixelRect& outer) { return Intersection(inner, outer) == inner; }

// Blending must be off: a transparent fill with ordinary blending would leave the old pixels in
// place.
void ClearRect(SDL_Renderer* renderer, const PixelRect& r) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    const SDL_Rect s = ToSdl(r);
    SDL_RenderFillRect(renderer, &s);
}

// Keys of what decides a unit's pixels.
struct Hasher {
    // Mix depends on order, so the same values fed in another order give another key. Equal keys
    // are taken to mean equal pixels, so anything that affects how a unit looks has to be mixed
    // in.
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    void Mix(std::uint64_t v) {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
    }
    // Compares bits, not values: 0.0 and -0.0 give different keys, which costs a needless redraw
    // at worst.
    void Float(float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        Mix(bits);
    }
    void Text(const std::string& s) {
        std::uint64_t x = 0xcbf29ce484222325ull;
        for (unsigned char c : s) x = (x ^ c) * 0x100000001b3ull;
        Mix(x ^ s.size());
    }
    void Tint(const Color& c) {
        Float(c.r);
        Float(c.g);
        Float(c.b);
        Float(c.a);
    }
};

// Pixels around a unit's bounds that count as its own: the rotating and
// blending paths of the renderers may touch a pixel past the exact edge.
constexpr int kMargin = 2;
// Beyond this number AddDamage replaces the list by one rectangle around them all.
constexpr std::size_t kMaxDamageRects = 8;

}  // namespace

// Where a sprite or mask lands in the letterbox, as worked out by Place. Its fields count only
// when Place returned true.
struct FrameRenderer::Placement {
    SDL_FRect dst;     // before rotation, viewport pixels
    SDL_FRect bounds;  // after rotation
    double angle = 0;  // clockwise on screen
    int flip = SDL_FLIP_NONE;
    bool visible = false;
    bool snapped = false;  // whole pixels, upright (a plain copy)
};

// The smallest piece that is compared and redrawn. A run of masked sprites is one unit because it
// is composed in one go. For a canvas item `last` is unused.
struct FrameRenderer::Unit {
    std::size_t first = 0, last = 0;  // sprites [first, last), or the canvas item `first`
    bool canvas = false;
    // In the target's pixels, bars included, unlike Placement, so damage can be compared with it
    // directly.
    PixelRect bounds;
    std::uint64_t key = 0;
    // Set by Draw for world units: drawn each time over the still layer instead of into it.
    bool moving = false;
};

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, FrameSettings settings)
    : _renderer(renderer),
      _settings(std::move(settings)),
      _images(renderer, _settings.rasterCache),
      _canvas(renderer, _images) {}

// The textures belong to this object, so it has to be destroyed before the SDL renderer, which
// frees its textures itself.
FrameRenderer::~FrameRenderer() {
    for (SDL_Texture* t : {_layer, _maskLayer, _scratch, _still})
        if (t) SDL_DestroyTexture(t);
}

// The target is switched first because SDL changes viewport and clip along with it. The layers are
// as large as the letterbox and the screen's viewport is set to the letterbox, so the same
// coordinates work on both. A null `clip` means the whole letterbox.
void FrameRenderer::UseTarget(SDL_Texture* target, const PixelRect* clip) {
    SDL_SetRenderTarget(_renderer, target);
    if (target) {
        SDL_RenderSetViewport(_renderer, nullptr);
    } else {
        const SDL_Rect v = ToSdl(_viewport);
        SDL_RenderSetViewport(_renderer, &v);
    }
    const SDL_Rect c = clip ? ToSdl(*clip) : SDL_Rect{0, 0, _viewport.width, _viewport.height};
    SDL_RenderSetClipRect(_renderer, &c);
}

// Goes back to the still layer or the screen, whichever Draw is painting at the moment.
void FrameRenderer::UseMain() { UseTarget(_mainTarget, &_mainClip); }

// Makes the three textures masked runs need, and makes them anew when the letterbox changes size.
// On failure the caller has to draw without them; the next call drops whatever was created and
// tries again.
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
    // SDL returns an error for a blend mode the backend can't do. If one of the three is refused,
    // DrawMaskedRun combines the pixels on the CPU.
    _gpuMasks = SDL_SetTextureBlendMode(_maskLayer, kKeepInside) == 0 &&
                SDL_SetTextureBlendMode(_maskLayer, kKeepOutside) == 0 &&
                SDL_SetTextureBlendMode(_layer, kPremultipliedOver) == 0;
    return true;
}

// False means frames are drawn without the still layer. A failed creation is remembered, so it
// isn't tried and logged again each frame.
bool FrameRenderer::EnsureStill() {
    if (!_settings.stillLayer || _stillFailed) return false;
    const PixelSize size{_viewport.width, _viewport.height};
    if (_still && _stillSize == size) return true;
    if (_still) SDL_DestroyTexture(std::exchange(_still, nullptr));
    // A new texture holds nothing usable, so Draw must rebuild it even if the key is the same.
    _stillValid = false;
    _still = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.width, size.height);
    if (!_still) {
        Log::Warning(std::string("Renderer: no still layer (") + SDL_GetError() + "); frames are drawn whole");
        _stillFailed = true;
        return false;
    }
    // The layer replaces what is on the screen, so it is copied without blending.
    SDL_SetTextureBlendMode(_still, SDL_BLENDMODE_NONE);
    _stillSize = size;
    return true;
}

// Works out where an image lands, in letterbox pixels, for sprites and masks alike. Returns false
// for sizes or positions that can't be drawn; a true result may still be off screen, so callers
// check `visible` too.
bool FrameRenderer::Place(const std::string& image, Vector3 position, float rotation, Vector2 scale,
                          Placement& out) {
    const PixelSize view{_viewport.width, _viewport.height};
    const Vector2 natural = _images.NaturalSize(image);
    const float ppu = PixelsPerUnit(_camera, view);
    // The sign of the scale is dropped here and becomes a flip below. If SpritePixelsPerUnit were
    // 100, a picture 200 wide at scale -1.5 and 60 pixels per unit would be 2 * 1.5 * 60 = 180
    // wide.
    const float w = natural.x / SpritePixelsPerUnit * std::fabs(scale.x) * ppu;
    const float h = natural.y / SpritePixelsPerUnit * std::fabs(scale.y) * ppu;
    // Written as a negated test so that NaN is rejected as well. The upper limits keep the later
    // conversions to int in range.
    if (!(w > 0.01f && h > 0.01f) || !std::isfinite(w) || !std::isfinite(h) || w > 1.0e7f || h > 1.0e7f) return false;
    const Vector2 c = WorldToTarget(_camera, position, view);
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || std::fabs(c.x) > 1.0e7f || std::fabs(c.y) > 1.0e7f) return false;
    // Whole pixels, of one size wherever the sprite stands: drawn 1:1 from a
    // raster of that size, and tiles and worm segments that should join do.
    const PixelRect snapped = SnapRect(c, w, h);
    const float sw = float(snapped.width), sh = float(snapped.height);
    // Upright is unturned: a half turn is drawn turned like any other.
    const bool upright = std::fabs(std::remainder(rotation, 360.0f)) < 0.01f;
    // A square turned by a quarter covers the same square, so it can stand on whole pixels too. It
    // still needs the rotating draw, so `snapped` stays false.
    const bool quarter = std::fabs(std::remainder(rotation, 90.0f)) < 0.01f && snapped.width == snapped.height;
    if (upright || quarter) {
        out.dst = {float(snapped.x), float(snapped.y), sw, sh};
        out.snapped = upright;
    } else {
        // Other angles keep the exact centre, fractions included; just the size is whole.
        out.dst = {c.x - sw * 0.5f, c.y - sh * 0.5f, sw, sh};
        out.snapped = false;
    }
    out.angle = -double(rotation);  // the world turns counter-clockwise, SDL clockwise
    const double rad = double(rotation) * double(math::Deg2Rad);
    const float cs = float(std::fabs(std::cos(rad))), sn = float(std::fabs(std::sin(rad)));
    // Half the size of the upright box around the turned picture. A 40 by 20 picture at 90 degrees
    // gives half sizes 10 and 20, so a box of 20 by 40 around the same centre.
    const float hw = 0.5f * (sw * cs + sh * sn), hh = 0.5f * (sw * sn + sh * cs);
    const float cx = out.dst.x + sw * 0.5f, cy = out.dst.y + sh * 0.5f;
    out.bounds = {cx - hw, cy - hh, 2 * hw, 2 * hh};
    out.flip = (scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
    out.visible = out.bounds.x < float(view.width) && out.bounds.y < float(view.height) &&
                  out.bounds.x + out.bounds.w > 0 && out.bounds.y + out.bounds.h > 0;
    return true;
}


// Fills `_units` in drawing order, world first and canvas after. Units without a visible part are
// left out, so `first` and `last` are what leads back to the list, not the unit's own index.
void FrameRenderer::CollectUnits(const DrawList& list) {
    _units.clear();
    // Sprites are placed in the letterbox's pixels and kept inside it; bounds
    // are in the target's pixels, where the canvas reaches over the bars too.
    const PixelRect all{0, 0, _viewport.width, _viewport.height};
    const PixelRect screen{0, 0, _output.width, _output.height};
    if (_camera.present) {
        const std::size_t n = list.sprites.size();
        for (std::size_t i = 0; i < n;) {
            const SpriteItem& s = list.sprites[i];
            std::size_t j = i + 1;
            // Neighbours with the same interaction and the same masks join one run, so the mask
            // layer is made once for them. Unmasked sprites stay one to a unit.
            if (s.maskInteraction != MaskInteraction::None)
                while (j < n && list.sprites[j].maskInteraction == s.maskInteraction && list.sprites[j].masks == s.masks)
                    ++j;
            Unit unit;
            unit.first = i;
            unit.last = j;
            Hasher key;
            PixelRect bounds;
            for (std::size_t k = i; k < j; ++k) {
                const SpriteItem& sprite = list.sprites[k];
                Placement p;
                // Sprites out of view add nothing to the key, so moving them about out there
                // causes no redraw.
                if (!Place(sprite.image, sprite.position, sprite.rotation, sprite.scale, p) || !p.visible) continue;
                bounds = Union(bounds, Enclosing(p.bounds, kMargin));
                key.Text(sprite.image);
                for (float f : {p.dst.x, p.dst.y, p.dst.w, p.dst.h, float(p.angle)}) key.Float(f);
                // The flip from the scale uses bits 1 and 2, so 4 and 8 keep the sprite's own
                // flips apart from it.
                key.Mix(std::uint64_t(p.flip) ^ (sprite.flipX ? 4u : 0u) ^ (sprite.flipY ? 8u : 0u));
                key.Tint(sprite.tint);
            }
            if (s.maskInteraction != MaskInteraction::None) {
                key.Mix(s.maskInteraction == MaskInteraction::VisibleInsideMask ? 0x11 : 0x22);
                // A mask that moves changes the picture even if its sprites stay put, so the masks
                // belong in the key.
                for (std::uint32_t m : s.masks) {
                    if (m >= list.masks.size()) continue;
                    const MaskItem& mask = list.masks[m];
                    Placement p;
                    if (!Place(mask.image, mask.position, mask.rotation, mask.scale, p) || !p.visible) continue;
                    key.Text(mask.image);
                    for (float f : {p.dst.x, p.dst.y, p.dst.w, p.dst.h, float(p.angle)}) key.Float(f);
                    key.Mix(std::uint64_t(p.flip));
                }
            }
            // With a letterbox starting at x 100, bounds at x 5 in it become x 105 in the target.
            unit.bounds = Shifted(Intersection(bounds, all), _viewport.x, _viewport.y);
            unit.key = key.h;
            if (!Empty(unit.bounds)) _units.push_back(unit);
            i = j;
        }
    }
    for (std::size_t i = 0; i < list.canvas.size(); ++i) {
        const CanvasItem& item = list.canvas[i];
        const float k = CanvasScale({_viewport.width, _viewport.height});
        // Text may spill out of its box: it counts as the whole width of the target.
        const float ox = float(_viewport.x), oy = float(_viewport.y);
        SDL_FRect r{ox + item.position.x * k, oy + item.position.y * k, item.size.x * k, item.size.y * k};
        if (!item.text.empty()) {
            const float size = item.fontSize > 0 ? item.fontSize : (item.size.y > 0 ? item.size.y * 0.6f : 40.0f);
            // One font size is added above and below. A box at y 200 and 50 high, with size 40 and
            // `k` 1, counts from 160 to 290.
            r = {0.0f, r.y - size * k, float(_output.width), std::max(r.h, 0.0f) + 2.0f * size * k};
        } else if (item.rotation != 0.0f) {
            // A turned item reaches out to the circle around its box.
            const float grow = (std::sqrt(r.w * r.w + r.h * r.h) - std::min(r.w, r.h)) * 0.5f;
            r = {r.x - grow, r.y - grow, r.w + 2 * grow, r.h + 2 * grow};
        }
        Unit unit;
        unit.first = i;
        unit.canvas = true;
        unit.bounds = Intersection(Enclosing(r, kMargin), screen);
        Hasher key;
        // A tag that canvas keys start with and sprite keys don't, to tell the two kinds apart.
        key.Mix(0xca);
        key.Text(item.image);
        key.Text(item.text);
        // The item's own values are enough here: the scale and the letterbox are part of the frame
        // key, and a change there redraws everything.
        for (float f : {item.position.x, item.position.y, item.size.x, item.size.y, item.fontSize, item.rotation,
                        item.clip.x, item.clip.y, item.clip.width, item.clip.height, item.border[0], item.border[1],
                        item.border[2], item.border[3]})
            key.Float(f);
        key.Tint(item.tint);
        unit.key = key.h;
        if (!Empty(unit.bounds)) _units.push_back(unit);
    }
}

void FrameRenderer::DrawSprite(const SpriteItem& sprite) {
    Placement p;
    if (!Place(sprite.image, sprite.position, sprite.rotation, sprite.scale, p) || !p.visible) return;
    // Draw asks for the first sprite's picture with the same size and cap when it tests for
    // opacity. Change them together, or it may judge another picture than the one drawn.
    const int cap = std::max({_viewport.width, _viewport.height, 256});
    const ImageCache::Picture picture = _images.Get(sprite.image, int(p.dst.w), int(p.dst.h), cap);
    if (!picture.texture) return;
    Tint(picture.texture, sprite.tint, picture.missing);
    // An opaque picture is a plain copy: nothing under it shows through.
    SDL_SetTextureBlendMode(picture.texture,
                            picture.opaque && sprite.tint.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Exclusive or, so a flipped sprite with a negative scale on the same axis is drawn unflipped.
    const int flip = p.flip ^ (sprite.flipX ? SDL_FLIP_HORIZONTAL : 0) ^ (sprite.flipY ? SDL_FLIP_VERTICAL : 0);
    if (p.snapped && flip == SDL_FLIP_NONE) {
        const SDL_Rect dst{int(p.dst.x), int(p.dst.y), int(p.dst.w), int(p.dst.h)};
        SDL_RenderCopy(_renderer, picture.texture, nullptr, &dst);
    } else {
        SDL_RenderCopyExF(_renderer, picture.texture, nullptr, &p.dst, p.angle, nullptr, SDL_RendererFlip(flip));
    }
}

// Draws sprites [first, last), which share their masks, into `_layer`, the masks into
// `_maskLayer`, scales the first by the second and puts the result on the main target. The simple
// cases leave early, without touching the layers.
void FrameRenderer::DrawMaskedRun(const DrawList& list, std::size_t first, std::size_t last) {
    const SpriteItem& head = list.sprites[first];
    const bool inside = head.maskInteraction == MaskInteraction::VisibleInsideMask;

    PixelRect spriteBounds, maskBounds;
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
    // Work is limited to the rectangle being repainted, which is why `_mainClip` has to be right
    // beforehand.
    PixelRect region = Intersection(spriteBounds, _mainClip);
    // Nothing shows beyond the masks here. If no mask is visible, `maskBounds` is empty and so is
    // the region, and the run isn't drawn.
    if (inside) region = Intersection(region, maskBounds);
    if (Empty(region)) return;  // nothing shows
    if (!inside && Empty(Intersection(region, maskBounds))) {
        for (std::size_t i = first; i < last; ++i) DrawSprite(list.sprites[i]);  // no mask over them
        return;
    }
    // Without layers the sprites are drawn unmasked rather than not at all.
    if (!EnsureLayers()) {
        for (std::size_t i = first; i < last; ++i) DrawSprite(list.sprites[i]);
        return;
    }
    const SDL_Rect sdlRegion = ToSdl(region);

    UseTarget(_layer, &region);
    // The layers still hold an earlier run's pixels, so the region is emptied first.
    ClearRect(_renderer, region);
    for (std::size_t i = first; i < last; ++i) DrawSprite(list.sprites[i]);

    UseTarget(_maskLayer, &region);
    ClearRect(_renderer, region);
    SDL_SetTextureBlendMode(_maskLayer, SDL_BLENDMODE_BLEND);
    const int cap = std::max({_viewport.width, _viewport.height, 256});
    // Masks add up by blending: two that overlap with alpha 0.5 cover 0.75 there.
    for (std::uint32_t m : head.masks) {
        if (m >= list.masks.size()) continue;
        const MaskItem& mask = list.masks[m];
        Placement p;
        if (!Place(mask.image, mask.position, mask.rotation, mask.scale, p) || !p.visible) continue;
        const ImageCache::Picture picture = _images.Get(mask.image, int(p.dst.w), int(p.dst.h), cap);
        if (!picture.texture) continue;
        // White at full strength, so coverage is the picture's own alpha.
        Tint(picture.texture, Color::White(), true);
        SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopyExF(_renderer, picture.texture, nullptr, &p.dst, p.angle, nullptr, SDL_RendererFlip(p.flip));
    }

    if (_gpuMasks) {
        UseTarget(_layer, &region);
        SDL_SetTextureBlendMode(_maskLayer, inside ? kKeepInside : kKeepOutside);
        // The mask is copied onto the layer, whose pixels it scales. This has to be done before
        // the layer goes to the main target.
        SDL_RenderCopy(_renderer, _maskLayer, &sdlRegion, &sdlRegion);
        UseMain();
        SDL_SetTextureBlendMode(_layer, kPremultipliedOver);
        SDL_SetTextureColorMod(_layer, 255, 255, 255);
        SDL_SetTextureAlphaMod(_layer, 255);
        SDL_RenderCopy(_renderer, _layer, &sdlRegion, &sdlRegion);
        return;
    }

    // On the CPU: alpha times the mask's coverage, the colour back to straight alpha.
    const std::size_t count = std::size_t(region.width) * std::size_t(region.height);
    _pixels.resize(count);
    _maskPixels.resize(count);
    const int pitch = region.width * 4;
    // SDL reads from the current target, so each layer is made the target before it is read.
    UseTarget(_layer, nullptr);
    const bool readLayer =
        SDL_RenderReadPixels(_renderer, &sdlRegion, SDL_PIXELFORMAT_ARGB8888, _pixels.data(), pitch) == 0;
    UseTarget(_maskLayer, nullptr);
    const bool readMask =
        SDL_RenderReadPixels(_renderer, &sdlRegion, SDL_PIXELFORMAT_ARGB8888, _maskPixels.data(), pitch) == 0;
    UseMain();
    // If a layer can't be read, the run is left out of this repaint.
    if (!readLayer || !readMask) return;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = _pixels[i];
        const std::uint32_t la = p >> 24;
        const std::uint32_t m = _maskPixels[i] >> 24;
        const std::uint32_t f = inside ? m : 255 - m;
        // The 127 rounds to nearest. Layer alpha 200 under mask alpha 128 gives (25600 + 127) /
        // 255 = 100 when drawing inside.
        const std::uint32_t a = (la * f + 127) / 255;
        // Also keeps `straight` from dividing by a zero `la`.
        if (a == 0 || la == 0) {
            _pixels[i] = 0;
            continue;
        }
        // Divides by the layer's alpha, not by `a`, as the colour was not scaled by the mask. A
        // stored 100 at alpha 200 becomes (25500 + 100) / 200 = 128. The cap catches rounding
        // above 255.
        auto straight = [la](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + la / 2) / la); };
        _pixels[i] = (a << 24) | (straight((p >> 16) & 255) << 16) | (straight((p >> 8) & 255) << 8) |
                     straight(p & 255);
    }
    // The scratch texture is as large as the letterbox; the region's pixels go to its top left
    // corner, whatever the region's place.
    const SDL_Rect src{0, 0, region.width, region.height};
    SDL_UpdateTexture(_scratch, &src, _pixels.data(), pitch);
    SDL_RenderCopy(_renderer, _scratch, &src, &sdlRegion);
}

void FrameRenderer::DrawCanvas(const CanvasItem& item, const PixelRect& clip) {
    // Over the whole target, bars included: the canvas's origin is the letterbox's top left.
    _canvas.DrawItem(item, CanvasScale({_viewport.width, _viewport.height}),
                     {float(_viewport.x), float(_viewport.y)}, ToSdl(clip));
}

// The counterpart of UseMain for bars and canvas: coordinates are the whole target's, not the
// letterbox's.
void FrameRenderer::UseScreen(const PixelRect& clip) {
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_RenderSetViewport(_renderer, nullptr);
    const SDL_Rect c = ToSdl(clip);
    SDL_RenderSetClipRect(_renderer, &c);
}

// Draws a world unit on the current main target and clip, which the caller has set.
void FrameRenderer::DrawUnit(const DrawList& list, const Unit& unit) {
    if (unit.canvas) return;  // drawn over the whole target (Draw)
    if (list.sprites[unit.first].maskInteraction == MaskInteraction::None) {
        DrawSprite(list.sprites[unit.first]);
    } else {
        DrawMaskedRun(list, unit.first, unit.last);
    }
}

// `covered` says that an opaque picture will hide the area anyway. Alpha is fixed at 255, so the
// background's own alpha has no effect.
void FrameRenderer::FillBackground(const DrawList& list, const PixelRect& area, bool covered) {
    if (covered) return;
    const Color bg = list.camera.present ? list.camera.background : Color{0, 0, 0, 1};
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
    const SDL_Rect r = ToSdl(area);
    SDL_RenderFillRect(_renderer, &r);
}

// Keeps the rectangles in `_damage` free of overlaps, so no pixel is repainted by two of them.
void FrameRenderer::AddDamage(PixelRect r) {
    r = Intersection(r, {0, 0, _output.width, _output.height});
    if (Empty(r)) return;
    for (bool merged = true; merged;) {
        // A grown rectangle may reach ones already passed, so the search starts over after each
        // merge. With spans 0 to 10 and 20 to 30, adding 5 to 25 ends as one span from 0 to 30.
        merged = false;
        for (std::size_t i = 0; i < _damage.size(); ++i)
            if (Overlap(_damage[i], r)) {
                r = Union(r, _damage[i]);
                _damage.erase(_damage.begin() + std::ptrdiff_t(i));
                merged = true;
                break;
            }
    }
    _damage.push_back(r);
    if (_damage.size() > kMaxDamageRects) {
        PixelRect all;
        for (const PixelRect& d : _damage) all = Union(all, d);
        _damage.assign(1, all);
    }
}

// Draws and shows the list if something changed. The order matters: units and damage first, then
// the still layer, then each damaged rectangle, and last the record of what is now shown.
void FrameRenderer::Draw(const DrawList& list) {
    _report = {};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    _output = {w, h};
    _viewport = Letterbox(_output);
    _camera = list.camera;

    Hasher frame;
    for (int v : {w, h, _viewport.x, _viewport.y, _viewport.width, _viewport.height}) frame.Mix(std::uint64_t(v));
    frame.Mix(list.camera.present ? 1 : 0);
    frame.Tint(list.camera.background);
    const std::uint64_t frameKey = frame.h;

    CollectUnits(list);
    _report.units = _units.size();
    const PixelRect all{0, 0, _viewport.width, _viewport.height};  // the letterbox, in its own pixels
    const PixelRect screen{0, 0, w, h};                            // the target
    // Everything is repainted if asked for, if the size or background changed, or if the target
    // doesn't keep its pixels between frames.
    const bool whole = _invalid || frameKey != _shownFrameKey || !_settings.keepsPixels;
    _damage.clear();

    // What changed since the frame the target shows.
    std::unordered_map<std::uint64_t, int> shown;
    shown.reserve(_shown.size() * 2);
    // Counted, not just noted, because units can be identical. With two alike shown and three now,
    // the third finds a count of zero and is a change.
    for (const Unit& u : _shown) ++shown[u.key];
    std::vector<bool> changed(_units.size(), false);
    for (std::size_t i = 0; i < _units.size(); ++i) {
        auto it = shown.find(_units[i].key);
        if (it != shown.end() && it->second > 0) {
            --it->second;
        } else {
            changed[i] = true;
            if (!whole) AddDamage(_units[i].bounds);
        }
    }
    // Counts left over belong to units that vanished or changed. Their old place needs repainting
    // too, or they would stay on the screen.
    if (!whole)
        for (const Unit& u : _shown)
            if (auto it = shown.find(u.key); it != shown.end() && it->second > 0) {
                --it->second;
                AddDamage(u.bounds);
            }
    if (whole && !Empty(screen)) _damage.assign(1, screen);

    if (_damage.empty()) {
        // `_invalid` and `_shownFrameKey` are left as they were, so a whole redraw that met a
        // target of size zero is still due next time.
        _shown.swap(_units);
        return;  // nothing changed: nothing drawn, nothing presented
    }
    _report.drawn = true;
    _report.whole = whole;
    for (const PixelRect& d : _damage) _report.damagedPixels += std::int64_t(d.width) * d.height;

    // Moving units: the changed ones and, back to front, whatever overlaps one.
    // The canvas is drawn over the world in every damaged rectangle.
    std::vector<PixelRect> moving;
    // A quick first test: a unit outside this hull can't overlap any rectangle in `moving`.
    PixelRect movingHull;
    for (std::size_t i = 0; i < _units.size(); ++i) {
        Unit& u = _units[i];
        if (u.canvas) continue;
        // A unit over a moving one must be drawn after it, so it can't be in the still layer
        // below. If B lies over a moving A and C over B, both join, even if C doesn't touch A.
        // Going back to front finds them in one pass.
        u.moving = changed[i];
        if (!u.moving && Overlap(u.bounds, movingHull))
            for (const PixelRect& m : moving)
                if (Overlap(u.bounds, m)) {
                    u.moving = true;
                    break;
                }
        if (u.moving) {
            moving.push_back(u.bounds);
            movingHull = Union(movingHull, u.bounds);
            ++_report.movingUnits;
        }
    }

    // An opaque picture first in line that covers the view needs no fill under it.
    bool covered = false;
    if (!_units.empty() && !_units.front().canvas && _units.front().last == _units.front().first + 1 &&
        list.sprites[_units.front().first].maskInteraction == MaskInteraction::None) {
        const SpriteItem& s = list.sprites[_units.front().first];
        Placement p;
        // The picture must be upright and on whole pixels, so that no edge of it lets the
        // background through.
        if (s.tint.a >= 1.0f && Place(s.image, s.position, s.rotation, s.scale, p) && p.snapped && p.dst.x <= 0 &&
            p.dst.y <= 0 && p.dst.x + p.dst.w >= float(all.width) && p.dst.y + p.dst.h >= float(all.height)) {
            const int cap = std::max({_viewport.width, _viewport.height, 256});
            covered = _images.Get(s.image, int(p.dst.w), int(p.dst.h), cap).opaque;
        }
    }
    // The still layer holds no moving units, so a covering picture that moves can't spare that
    // layer its background.
    const bool firstIsStill = !_units.empty() && !_units.front().canvas && !_units.front().moving;

    SDL_SetRenderTarget(_renderer, nullptr);
    const bool still = !Empty(all) && EnsureStill();
    if (still) {
        Hasher stillKey;
        stillKey.Mix(frameKey);
        // Mixed in drawing order, so the layer is rebuilt when a still unit comes, goes, changes
        // or trades places.
        for (const Unit& u : _units)
            if (!u.canvas && !u.moving) stillKey.Mix(u.key);
        if (!_stillValid || stillKey.h != _stillKey) {
            _mainTarget = _still;
            // Rebuilt in full, not just where damaged: later frames with the same key may copy
            // other parts.
            _mainClip = all;
            UseMain();
            FillBackground(list, all, covered && firstIsStill);
            for (const Unit& u : _units)
                if (!u.canvas && !u.moving) DrawUnit(list, u);
            _stillKey = stillKey.h;
            _stillValid = true;
            _report.stillRebuilt = true;
        }
    }

    // Each rectangle is painted from the bottom up: bars, world, canvas. The clip keeps units that
    // reach beyond it from touching undamaged pixels.
    for (const PixelRect& d : _damage) {
        if (!Inside(d, _viewport)) {
            // The letterbox bars under it: black.
            UseScreen(d);
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
            const SDL_Rect r = ToSdl(d);
            SDL_RenderFillRect(_renderer, &r);
        }
        // Back to the letterbox's pixels. With a letterbox at x 100, damage from 90 to 130 becomes
        // 0 to 30.
        const PixelRect world = Shifted(Intersection(d, _viewport), -_viewport.x, -_viewport.y);
        if (!Empty(world)) {
            _mainTarget = nullptr;
            _mainClip = world;
            UseMain();
            if (still) {
                const SDL_Rect r = ToSdl(world);
                SDL_RenderCopy(_renderer, _still, &r, &r);
            } else {
                FillBackground(list, world, covered);
            }
            // With a still layer just the moving units are missing; without one all that overlap
            // the rectangle are drawn. Both rectangles compared here are in the target's pixels.
            for (const Unit& u : _units)
                if (!u.canvas && (u.moving || !still) && Overlap(u.bounds, d)) DrawUnit(list, u);
        }
        UseScreen(d);
        // Goes last, with the clip on the whole target, since canvas items may lie over the bars.
        for (const Unit& u : _units)
            if (u.canvas && Overlap(u.bounds, d)) DrawCanvas(list.canvas[u.first], d);
    }
    _mainTarget = nullptr;
    _mainClip = all;

    _images.EndFrame();
    _canvas.EndFrame();
    if (_settings.surfaceWindow) {
        // SDL may hold drawing commands back in a batch; they have to reach the surface before it
        // is copied to the window.
        SDL_RenderFlush(_renderer);
        if (whole) {
            SDL_UpdateWindowSurface(_settings.surfaceWindow);
        } else {
            std::vector<SDL_Rect> rects;
            for (const PixelRect& d : _damage) rects.push_back(ToSdl(d));
            SDL_UpdateWindowSurfaceRects(_settings.surfaceWindow, rects.data(), int(rects.size()));
        }
    } else if (_settings.present) {
        SDL_RenderPresent(_renderer);
    }
    // Recorded once the frame is out, as the state the next one is compared with. The swap hands
    // the old list to `_units`, which CollectUnits clears.
    _invalid = false;
    _shownFrameKey = frameKey;
    _shown.swap(_units);
}

}  // namespace engine::sdl
