#pragma once
// A rock resting on the worm. The worm's tube fills its cell from 18/128 to
// 110/128 of the cell's height, the rock's picture reaches to 3/128 above its
// own cell's bottom: on earth (whose top is its cell's top) that is contact,
// on the worm a gap. A rock whose cell below is the worm's has its picture
// (its object's first child) lowered onto the worm's back; it eases there and
// back in a short moment, so no frame jumps. The rock's cell and its moves
// are untouched.
#include <vector>

#include "platform/Handle.h"

class TUVRock;
class ObjectsMatrixMap;

inline constexpr float kRockOnWormDrop = 21.0f / 128.0f;  // world units (cells)
inline constexpr float kRockOnWormEaseSeconds = 0.08f;

// Once a frame, after the tweens: each rock's picture toward its place.
void PlaceRocksOnWorm(const std::vector<engine::Handle<TUVRock>>& rocks, const ObjectsMatrixMap& matrix,
                      float deltaSeconds);
