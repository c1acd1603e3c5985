#pragma once
// The worm's neck in a turn: the head and the tail behind it turn and slide
// at paces of their own (0.18 s and 0.13 s), each about its own centre, so
// mid-turn the head's back edge and the tail's front edge part: a seam and a
// step. While either of them is between quarter turns, the head's picture
// is placed so that its back edge meets the tail's front edge; at rest it
// stands on its cell as ever. The two still turn by different angles for a
// moment: a round joint ("art/worm_neck", an object "Neck" under `owner`)
// is drawn under both at the joint, filling the wedge that opens on the outer
// side of the bend; at rest it is not drawn. Only pictures move: the head's
// cell, its tweens and their durations are untouched.
#include "game/pieces/TUVWorm.h"

namespace engine {
class GameObject;
}

// Makes the joint's object under `owner` (once; nothing is drawn until a turn).
void MakeWormNeck(engine::GameObject& owner);

// Places the head's visual (its object's first child) and the joint for this
// frame; call after the tweens have run (LateUpdate).
void PlaceWormNeck(engine::GameObject& owner, const TUVPieceOfWormList& pieces);

inline constexpr const char* kWormNeckImage = "art/worm_neck";
