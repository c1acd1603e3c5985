#pragma once
// What one frame draws, as plain data for a draw backend (the SDL window, an
// offscreen surface, or nothing).
//
// World sprites come first, in drawing order (back to front), seen through
// the orthographic camera; then the canvas items (screen space, filled by the
// UI layer).
//
// Order of world sprites: by sort key, compared level by level. A sprite that
// is not inside a sorting group sorts at the top level by its own sorting
// order; a sorting group sorts at the top level by the group's order, and the
// sprites inside it (including nested groups) sort among themselves only, by
// their own order. Ties keep the hierarchy order (depth first from the roots).
//
// Masks. A sprite mask cuts the sprites of its own scope: the nearest sorting
// group above the mask (or the scene, for a mask outside any group). A sprite
// whose mask interaction is not None is drawn only inside (or only outside)
// the union of the masks listed in its `masks` indices.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace engine {

enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// The camera of the frame: world point p shows at viewport
// ((p - position) / (2 * orthographicSize * aspect), (p - position) / (2 * orthographicSize)) + 0.5,
// orthographicSize being half the view's height in world units.
struct CameraView {
    bool present = false;  // false when the scene has no active camera
    Vector3 position;
    float orthographicSize = 5.0f;
    Color background{0.0f, 0.0f, 0.0f, 1.0f};
};

struct SortKey {
    int groupOrder = 0;      // top-level order: the outermost group's, or the sprite's own
    int orderInGroup = 0;    // the sprite's own order inside its group (0 outside any group)
    std::uint32_t group = 0; // the outermost sorting group (0: none)
    std::uint32_t sequence = 0;  // position in the hierarchy walk, the last tie-break
};

struct SpriteItem {
    std::string image;
    Vector3 position;  // world
    float rotation = 0.0f;  // world Euler z, degrees, counter-clockwise
    Vector2 scale{1.0f, 1.0f};  // world (lossy) scale; negative values mirror
    Color tint;
    bool flipX = false;
    bool flipY = false;
    SortKey sort;
    MaskInteraction maskInteraction = MaskInteraction::None;
    std::vector<std::uint32_t> masks;  // indices into DrawList::masks that cut this sprite
};

struct MaskItem {
    std::string image;
    Vector3 position;
    float rotation = 0.0f;
    Vector2 scale{1.0f, 1.0f};
    std::uint32_t scope = 0;  // the nearest sorting group above it (0: the scene)
};

// A clip rectangle of the canvas (reference pixels); an empty one clips nothing.
struct CanvasClip {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool Empty() const { return !(width > 0.0f && height > 0.0f); }
};

// A screen-space item of the canvas (1080 x 1920 reference pixels, origin at
// the top left of the 9:16 reference area; items may reach beyond it, over
// the letterbox bars, to the window's edges). The UI layer fills these; the
// world part leaves them empty.
struct CanvasItem {
    std::string image;  // an image, or empty for text / a plain rectangle
    std::string text;   // one line of UTF-8 text, drawn from `position` (its box is `size`)
    Vector2 position;  // top left
    Vector2 size;
    Color tint;
    float fontSize = 0.0f;
    CanvasClip clip;          // drawn only inside it
    float rotation = 0.0f;    // degrees, counter-clockwise, about the item's centre
    float border[4] = {0, 0, 0, 0};  // nine-slice: left, top, right, bottom corners kept at this size
};

struct DrawList {
    CameraView camera;
    std::vector<SpriteItem> sprites;  // back to front
    std::vector<MaskItem> masks;
    std::vector<CanvasItem> canvas;  // back to front, drawn after the sprites
    void Clear() {
        camera = {};
        sprites.clear();
        masks.clear();
        canvas.clear();
    }
};

class DrawBackend {
public:
    virtual ~DrawBackend() = default;
    virtual void Draw(const DrawList& list) = 0;
};

// Draws nothing; counts frames (tests and tools).
class NullDrawBackend : public DrawBackend {
public:
    void Draw(const DrawList&) override { ++_frames; }
    std::uint64_t Frames() const { return _frames; }

private:
    std::uint64_t _frames = 0;
};

}  // namespace engine
