#pragma once
// The rule engine: what one input does to the worm, whether a worm or a rock
// falls, which face the head shows, and which picture an earth or thorn cell
// gets. Every rule is a pure read of its arguments; the board is never written.
#include <string_view>

#include "game/core/GridModel.h"
#include "platform/Component.h"
#include "platform/Math.h"

// A component of the game scene; its rules are static and need no instance.
class TUVRules : public engine::Component {
public:
    // A mask of the eight neighbours of a cell (x, y) that must read Earth.
    class CheckPos {
    public:
        bool Up = false;     // (x, y - 1)
        bool Down = false;   // (x, y + 1)
        bool Left = false;   // (x - 1, y)
        bool Right = false;  // (x + 1, y)
        bool UpL = false;    // (x - 1, y - 1)
        bool UpR = false;    // (x + 1, y - 1)
        bool DownL = false;  // (x - 1, y + 1)
        bool DownR = false;  // (x + 1, y + 1)
    };

    // The rule engine of the running scene, set when it is created.
    static inline TUVRules* Instance = nullptr;

    TUVRules() = default;
    ~TUVRules() override;
    TUVRules(const TUVRules&) = delete;
    TUVRules& operator=(const TUVRules&) = delete;

    // Creation: becomes Instance, and on the very first start of the game
    // unlocks level 0 ("FirstPlay", "UnlockLevel0" in the settings store).
    // Public so that a rule engine made outside a scene can be created too.
    void Awake() override;

    // World position of a cell, one unit per cell, with cell (11, 21) at the origin.
    static engine::Vector2 CoordinatesToVector2(const Coordinates& coordinates);
    // Draw order of a cell: higher draws in front (upper and further left pieces).
    static int SortingGroupIndex(int x, int y);

    // What `input` does to the worm (`worms`, head first).
    static EnumWormStatus CheckRules(EnumInput input, TUVPieceListView worms,
                                     const ObjectsMatrixMap& objects);
    // True when the head has no open neighbour and no rock it can push.
    static bool _CheckBlockStatus(TUVPieceListView worms, const ObjectsMatrixMap& objects);
    static bool _CheckEatAppleStatus(EnumInput input, TUVPieceListView worms,
                                     const ObjectsMatrixMap& objects);
    static bool _CheckMoveRockStatus(EnumInput input, TUVPieceListView worms,
                                     const ObjectsMatrixMap& objects);
    static bool _CheckMoveStatus(EnumInput input, TUVPieceListView worms, const ObjectsMatrixMap& objects);

    // True when the worm is lost: it lies wholly in the fall-out band, or, for
    // input None, its first piece in the play area stands on a thorn.
    static bool _CheckDeadStatus(EnumInput input, TUVPieceListView worms, const ObjectsMatrixMap& objects);
    // True when no piece of the worm is held up.
    static bool _CheckFallStatus(TUVPieceListView worms, const ObjectsMatrixMap& objects);
    // True when the rock (a list holding it alone) is not held up.
    static bool _CheckFallStatusRock(TUVPieceListView worms, const ObjectsMatrixMap& objects);
    // Fall when the rock is not held up, otherwise None.
    static EnumWormStatus CheckRulesRock(TUVPieceListView worms, const ObjectsMatrixMap& objects);
    // The face of the head (element 0).
    static EnumHeadWormStatus CheckHeadWormStatus(TUVPieceListView worms, const ObjectsMatrixMap& objects);

    // The object name for the Earth cell (x, y), "Earth1" to "Earth16", by which
    // of its four side neighbours are Earth. The text lives as long as the program.
    static std::string_view CheckEarth(const ObjectsMatrixMap& objects, int x, int y);
    // The object name for the Thorn cell (x, y): "ThornT", "ThornD", "ThornR" or
    // "ThornL", by the earth it grows out of. The text lives as long as the program.
    static std::string_view CheckThorn(const ObjectsMatrixMap& objects, int x, int y);
    // True when every neighbour flagged in `checkPos` reads Earth.
    static bool _CheckEarthPos(const CheckPos& checkPos, const ObjectsMatrixMap& objects, int x, int y);
};
