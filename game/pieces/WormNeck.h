#pragma once
// The worm's neck in a turn. Only pictures move here: the segments' cells,
// their tweens and the tweens' durations are untouched.
//
// A tail behind the head: the head and the tail turn and slide at paces of
// their own (0.18 s and 0.13 s), each about its own centre, so mid-turn the
// head's back edge and the tail's front edge would part. While either of them
// is between quarter turns, the head's picture is placed so that its back
// edge meets the tail's front edge, and a round joint ("art/worm_neck", an
// object "Neck" under `owner`) under both fills the wedge that opens on the
// outer side of the bend.
//
// A body segment behind the head: the body turns at once and takes its corner
// shape for the cell the head leaves, so the head rounds a bend. While the
// head turns, its picture runs along the bend's centre line (its back edge on
// the arc, facing along it), and the bend is drawn on that cell ("NeckBend"
// under `owner`, "art/worm_bend_left" or "_right") only as far as the head has come: a half-plane mask
// ("art/worm_bend_cut") on the head's back edge hides the rest. Meanwhile the
// body's own picture stays as it was on the cell it comes from (a body that
// is sliding in) or is not drawn (a body just grown there, already on its
// cell), so the cells behind the neck stay whole until the segments behind
// arrive. At rest everything stands on its cell as ever.
#include <vector>

#include "game/core/GridModel.h"
#include "game/pieces/TUVPieceOfWorm.h"
#include "platform/Handle.h"

namespace engine {
class GameObject;
}

// What the neck keeps between frames: how the segment behind the head looked
// when it last stood still, and what it became when its move began.
struct WormNeckState {
    struct Look {
        ::Coordinates cell;
        float angle = 0.0f;
        int shape = 0;
    };
    engine::Handle<TUVPieceOfWorm> behind;  // the segment the looks belong to
    Look rest;                              // where it last stood (or was arriving)
    Look target;                            // when its current move began
    bool moving = false;
    bool holding = false;  // its picture is held (or hidden) for the neck
};

// Makes the joint's objects under `owner` (once; nothing is drawn until a turn).
void MakeWormNeck(engine::GameObject& owner);

// Places the head's visual (its object's first child), the segment behind it
// and the joints for this frame; call after the tweens have run (LateUpdate).
void PlaceWormNeck(engine::GameObject& owner, const TUVPieceOfWormList& pieces, WormNeckState& state);

inline constexpr const char* kWormNeckImage = "art/worm_neck";
inline constexpr const char* kWormBendCutImage = "art/worm_bend_cut";
// The body's two corners for the neck, their tube running on a little past
// the cell's edges so that the joints on either side overlap.
inline constexpr const char* kWormBendLeftImage = "art/worm_bend_left";
inline constexpr const char* kWormBendRightImage = "art/worm_bend_right";
