#pragma once
// The base of every piece on the board (earth, thorn, apple, gate, worm
// segment, rock): a component on the piece's scene object that knows the
// piece's kind and its cell.
#include "game/core/GridModel.h"
#include "platform/Component.h"

class TUVObject : public engine::Component {
public:
    // The piece's kind, authored in its object template and never set by code.
    EnumObject TypeObject = EnumObject::None;
    // The piece's cell, a value. Board control sets it when the piece is
    // spawned; moving pieces update it.
    ::Coordinates Coordinates;

    // Places the piece on a cell at once: the sorting order of its sorting
    // group (if it has one) becomes SortingGroupIndex(x, y), and its world
    // position (x - 11, 21 - y, 0). The piece's own Coordinates is not changed.
    void SetPosition(::Coordinates Coordinates);
};

// An apple. It adds nothing to the piece base.
class TUVApple : public TUVObject {};
