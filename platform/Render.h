#pragma once
// Rendering data as components: sprites, sorting groups, sprite masks and the
// orthographic camera. The scene turns them into a DrawList each frame
// (Scene::BuildDrawList); a disabled component, or one on an inactive object,
// draws nothing.
#include <string>

#include "platform/Component.h"
#include "platform/DrawList.h"
#include "platform/Math.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    std::string image;  // the image's name; empty draws nothing
    Color color;        // tint, white by default
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;  // inside its sorting group, or at the top level
    // Draw only inside (or outside) the sprite masks of the same scope.
    MaskInteraction maskInteraction = MaskInteraction::None;
};

// Sorts its object's subtree as one unit at `sortingOrder`; the sprites
// inside sort among themselves.
class SortingGroup : public Component {
public:
    int sortingOrder = 0;
};

// A mask shaped like its image, cutting the sprites of its scope that are set
// to be masked (see DrawList.h). It is not drawn itself.
class SpriteMask : public Component {
public:
    std::string image;
};

// An orthographic camera looking down the z axis from its object's position.
class Camera : public Component {
public:
    float orthographicSize = 5.0f;  // half the view's height in world units
    Color background{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace engine
