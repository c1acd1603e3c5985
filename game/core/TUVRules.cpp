#include "game/core/TUVRules.h"

#include <string>

#include "platform/Log.h"
#include "platform/Settings.h"

namespace {

// Is this input one of the four directions?
bool IsDirection(EnumInput input) {
    return DirectionOf(input) != Coordinates{};
}

Coordinates Offset(const Coordinates& cell, int dx, int dy) {
    return {cell.x + dx, cell.y + dy};
}
Coordinates Offset(const Coordinates& cell, const Coordinates& step, int times = 1) {
    return {cell.x + step.x * times, cell.y + step.y * times};
}

// A neighbour the head can step into without pushing.
bool IsOpenForBlock(EnumObject cell) {
    return cell == EnumObject::None || cell == EnumObject::Gate || cell == EnumObject::Apple;
}

// A pushed rock may land on an empty cell or on a thorn.
bool CanTakeRock(EnumObject cell) {
    return cell == EnumObject::None || cell == EnumObject::Thorn;
}

bool InFallOutBand(const Coordinates& cell) {
    return cell.y > ObjectsMatrixMap::LastPlayRow;
}

// The cell the head steps into for a direction input, when that cell lies on
// the board. Inputs that name no direction, and steps off the board, give false.
bool TargetOf(EnumInput input, TUVPieceListView worms, Coordinates& head, Coordinates& step,
              Coordinates& target) {
    if (worms.empty() || !IsDirection(input)) return false;
    head = worms[0].Coordinates;
    step = DirectionOf(input);
    target = Offset(head, step);
    return ObjectsMatrixMap::Contains(target);
}

// All segments in one column: such a worm cannot eat upward. A one-segment
// worm counts as a column.
bool IsVerticalColumn(TUVPieceListView worms) {
    const std::size_t n = worms.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (worms[i].Coordinates.x != worms[(i + 1) % n].Coordinates.x) return false;
    }
    return true;
}

}  // namespace

TUVRules::~TUVRules() {
    if (Instance == this) Instance = nullptr;
}

void TUVRules::Awake() {
    Instance = this;
    engine::Settings& settings = engine::Settings::Current();
    if (settings.GetInt("FirstPlay", 0) == 0) {
        settings.SetInt("FirstPlay", 1);
        settings.SetInt("UnlockLevel" + std::to_string(0), 1);
    }
}

engine::Vector2 TUVRules::CoordinatesToVector2(const Coordinates& coordinates) {
    return {float(coordinates.x - 11), float(21 - coordinates.y)};
}

int TUVRules::SortingGroupIndex(int x, int y) {
    return 67 - x - 2 * y;
}

// ---- Moves -------------------------------------------------------------------

EnumWormStatus TUVRules::CheckRules(EnumInput input, TUVPieceListView worms,
                                    const ObjectsMatrixMap& objects) {
    if (_CheckDeadStatus(input, worms, objects)) {
        engine::Log::Info("DeadNor");
        return EnumWormStatus::Dead;
    }
    if (_CheckFallStatus(worms, objects)) return EnumWormStatus::Fall;
    if (_CheckBlockStatus(worms, objects)) {
        engine::Log::Info("DeadByBlock");
        return EnumWormStatus::Dead;
    }
    if (_CheckEatAppleStatus(input, worms, objects)) {
        engine::Log::Info("Eat Apple");
        return EnumWormStatus::EatApple;
    }
    if (_CheckMoveRockStatus(input, worms, objects)) return EnumWormStatus::MoveRock;
    if (_CheckMoveStatus(input, worms, objects)) return EnumWormStatus::Move;
    return EnumWormStatus::None;
}

bool TUVRules::_CheckBlockStatus(TUVPieceListView worms, const ObjectsMatrixMap& objects) {
    if (worms.empty()) return false;  // no head, nothing to box in
    const Coordinates head = worms[0].Coordinates;
    auto at = [&](int dx, int dy) { return objects.Get(Offset(head, dx, dy)); };

    // A rock above, left or right with room beyond can still be pushed (never one below).
    if (at(0, -1) == EnumObject::Rock && at(0, -2) == EnumObject::None) return false;
    if (at(-1, 0) == EnumObject::Rock && at(-2, 0) == EnumObject::None) return false;
    if (at(1, 0) == EnumObject::Rock && at(2, 0) == EnumObject::None) return false;
    if (IsOpenForBlock(at(0, -1))) return false;
    if (IsOpenForBlock(at(0, 1))) return false;
    if (IsOpenForBlock(at(-1, 0))) return false;
    if (IsOpenForBlock(at(1, 0))) return false;
    return true;
}

bool TUVRules::_CheckEatAppleStatus(EnumInput input, TUVPieceListView worms,
                                    const ObjectsMatrixMap& objects) {
    Coordinates head, step, target;
    if (!TargetOf(input, worms, head, step, target)) return false;
    if (objects.Get(target) != EnumObject::Apple) return false;
    return input != EnumInput::Up || !IsVerticalColumn(worms);
}

bool TUVRules::_CheckMoveRockStatus(EnumInput input, TUVPieceListView worms,
                                    const ObjectsMatrixMap& objects) {
    if (input == EnumInput::Down) return false;  // a rock is never pushed downward
    Coordinates head, step, target;
    if (!TargetOf(input, worms, head, step, target)) return false;
    return objects.Get(target) == EnumObject::Rock && CanTakeRock(objects.Get(Offset(head, step, 2)));
}

bool TUVRules::_CheckMoveStatus(EnumInput input, TUVPieceListView worms, const ObjectsMatrixMap& objects) {
    Coordinates head, step, target;
    if (!TargetOf(input, worms, head, step, target)) return false;
    // Stepping onto the gate or a thorn is a legal move; the board update after it wins or loses.
    const EnumObject cell = objects.Get(target);
    return cell == EnumObject::None || cell == EnumObject::Gate || cell == EnumObject::Thorn;
}

// ---- Gravity and hazards -----------------------------------------------------

bool TUVRules::_CheckDeadStatus(EnumInput input, TUVPieceListView worms, const ObjectsMatrixMap& objects) {
    for (std::size_t i = 0; i < worms.size(); ++i) {
        const TUVPieceCell piece = worms[i];
        if (InFallOutBand(piece.Coordinates)) continue;
        // Only the first piece still in the play area is looked at.
        if (input == EnumInput::None && objects.Get(piece.Coordinates) == EnumObject::Thorn) {
            engine::Log::Info("Here");
            return true;
        }
        return false;
    }
    return true;  // every piece has gone off the board, or there is none
}

bool TUVRules::_CheckFallStatus(TUVPieceListView worms, const ObjectsMatrixMap& objects) {
    for (std::size_t i = 0; i < worms.size(); ++i) {
        const TUVPieceCell piece = worms[i];
        if (InFallOutBand(piece.Coordinates)) continue;
        // The worm's own body below holds nothing up; only a rock rests on the worm.
        switch (objects.Get(Offset(piece.Coordinates, 0, 1))) {
            case EnumObject::Apple:
            case EnumObject::Earth:
            case EnumObject::Rock:
                return false;
            case EnumObject::Worm:
                if (piece.TypeObject == EnumObject::Rock) return false;
                break;
            default:
                break;
        }
    }
    return true;
}

bool TUVRules::_CheckFallStatusRock(TUVPieceListView worms, const ObjectsMatrixMap& objects) {
    for (std::size_t i = 0; i < worms.size(); ++i) {
        const TUVPieceCell piece = worms[i];
        if (InFallOutBand(piece.Coordinates)) continue;
        // Anything but an empty cell or a thorn holds a rock: the worm, an apple,
        // earth, another rock or the gate.
        const EnumObject below = objects.Get(Offset(piece.Coordinates, 0, 1));
        if (below != EnumObject::None && below != EnumObject::Thorn) return false;
    }
    return true;
}

EnumWormStatus TUVRules::CheckRulesRock(TUVPieceListView worms, const ObjectsMatrixMap& objects) {
    return _CheckFallStatusRock(worms, objects) ? EnumWormStatus::Fall : EnumWormStatus::None;
}

EnumHeadWormStatus TUVRules::CheckHeadWormStatus(TUVPieceListView worms, const ObjectsMatrixMap& objects) {
    if (worms.empty()) return EnumHeadWormStatus::Normal;
    const Coordinates head = worms[0].Coordinates;
    const EnumObject up = objects.Get(Offset(head, 0, -1));
    const EnumObject down = objects.Get(Offset(head, 0, 1));
    const EnumObject left = objects.Get(Offset(head, -1, 0));
    const EnumObject right = objects.Get(Offset(head, 1, 0));

    if (up == EnumObject::Apple || down == EnumObject::Apple || left == EnumObject::Apple ||
        right == EnumObject::Apple)
        return EnumHeadWormStatus::SeeApple;
    // Only the sides block the face: earth or a rock above or below leaves it Normal.
    if (left == EnumObject::Rock || right == EnumObject::Rock) return EnumHeadWormStatus::BlockForward;
    if (left == EnumObject::Earth || right == EnumObject::Earth) return EnumHeadWormStatus::BlockForward;
    return EnumHeadWormStatus::Normal;
}

// ---- Terrain tiling ----------------------------------------------------------

bool TUVRules::_CheckEarthPos(const CheckPos& checkPos, const ObjectsMatrixMap& objects, int x, int y) {
    struct Neighbour {
        bool CheckPos::*flag;
        int dx, dy;
    };
    static constexpr Neighbour kOrder[] = {
        {&CheckPos::Left, -1, 0}, {&CheckPos::UpL, -1, -1},  {&CheckPos::Up, 0, -1},
        {&CheckPos::UpR, 1, -1},  {&CheckPos::Right, 1, 0},  {&CheckPos::DownR, 1, 1},
        {&CheckPos::Down, 0, 1},  {&CheckPos::DownL, -1, 1},
    };
    for (const Neighbour& n : kOrder) {
        if (checkPos.*n.flag && objects.Get(x + n.dx, y + n.dy) != EnumObject::Earth) return false;
    }
    return true;
}

std::string_view TUVRules::CheckEarth(const ObjectsMatrixMap& objects, int x, int y) {
    struct Picture {
        bool up, down, left, right;
        std::string_view name;
    };
    // Larger sets of earth sides first, so exactly the set of earth sides decides.
    static constexpr Picture kPictures[] = {
        {true, true, true, true, "Earth15"},   {true, false, true, true, "Earth16"},
        {false, true, true, true, "Earth12"},  {true, true, false, true, "Earth13"},
        {true, true, true, false, "Earth14"},  {false, true, false, true, "Earth5"},
        {false, true, true, false, "Earth6"},  {true, false, true, false, "Earth7"},
        {true, false, false, true, "Earth8"},  {true, true, false, false, "Earth10"},
        {false, false, true, true, "Earth3"},  {false, false, false, true, "Earth2"},
        {false, false, true, false, "Earth4"}, {true, false, false, false, "Earth11"},
        {false, true, false, false, "Earth9"}, {false, false, false, false, "Earth1"},
    };
    for (const Picture& picture : kPictures) {
        CheckPos mask;
        mask.Up = picture.up;
        mask.Down = picture.down;
        mask.Left = picture.left;
        mask.Right = picture.right;
        if (_CheckEarthPos(mask, objects, x, y)) return picture.name;
    }
    return "Earth1";  // not reached: the last picture needs no earth
}

std::string_view TUVRules::CheckThorn(const ObjectsMatrixMap& objects, int x, int y) {
    // A thorn grows out of the earth it touches, looked for below, above, left, then right.
    if (objects.Get(x, y + 1) == EnumObject::Earth) return "ThornT";
    if (objects.Get(x, y - 1) == EnumObject::Earth) return "ThornD";
    if (objects.Get(x - 1, y) == EnumObject::Earth) return "ThornR";
    if (objects.Get(x + 1, y) == EnumObject::Earth) return "ThornL";
    return "ThornT";
}
