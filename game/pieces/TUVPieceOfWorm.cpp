/*
 * Moves worm segments from cell to cell and keeps their look in step. A move to a given cell first
 * runs FaceAndShape, which turns child 0 and updates the head's face or the body's shape, then
 * stores the new cell, then slides or places the object there. Single steps skip the shape change,
 * and FallDown also skips the turn and the face. The stored cell changes at once while the tweens
 * catch up, so game logic can read it during a slide. SetUp must run first, as it supplies the
 * role and the speeds.
 */
#include "game/pieces/TUVPieceOfWorm.h"

#include <cstddef>
#include <optional>
#include <string>

#include "game/core/TUVRules.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

using engine::GameObject;

namespace {

engine::Vector3 WorldOf(const Coordinates& cell) { return engine::Vector3(TUVRules::CoordinatesToVector2(cell)); }

void Show(GameObject* object, bool shown) {
    // Null is accepted, so a segment may lack some of its visuals.
    if (object) object->SetActive(shown);
}

// The angle that faces the cell ahead, if any. The strict form turns only
// toward a cell that really lies ahead and leaves equal cells alone; the
// loose form (explicit durations, placing at once) takes "not above" as
// below and "not left" as right.
std::optional<float> FacingAngle(const Coordinates& cell, const Coordinates& ahead, bool strict) {
    if (cell.x == ahead.x) {
        // For a cell at (5, 10), ahead (5, 9) gives 90 and (5, 11) gives -90. With (5, 10) itself
        // ahead, the strict form gives no angle and the loose form -90.
        if (ahead.y < cell.y) return 90.0f;
        if (!strict || ahead.y > cell.y) return -90.0f;
        return std::nullopt;
    }
    // The columns differ here, so equal cells can't reach this line and both forms agree.
    if (cell.y == ahead.y) return ahead.x < cell.x ? 180.0f : 0.0f;
    return std::nullopt;
}

}  // namespace

// ------------------------------------------------------------ TUVWormHeadPiece

void TUVWormHeadPiece::ChangeMode() {
    // Without a callback the status is None, which takes the default branch and changes nothing.
    const EnumHeadWormStatus status = OnCheckWormStatus ? OnCheckWormStatus() : EnumHeadWormStatus::None;
    bool normal = false, block = false, seeApple = false;
    switch (status) {
        case EnumHeadWormStatus::Normal:
            normal = true;
            break;
        case EnumHeadWormStatus::SeeApple:
            seeApple = true;
            break;
        case EnumHeadWormStatus::BlockForward:
            block = true;
            break;
        default:
            return;  // the faces stay as they are
    }
    Show(NormalMode.Get(), normal);
    Show(BlockMode.Get(), block);
    Show(SeeAppleMode.Get(), seeApple);
}

// ------------------------------------------------------------ TUVWormBodyPiece

int TUVWormBodyPiece::BodyShape(const ::Coordinates& b, const ::Coordinates& s, const ::Coordinates& a) {
    // b is the cell behind, s the segment's own and a the cell ahead. Straight lines are settled
    // first, so the tests below see only corners.
    if ((a.y == s.y && s.y == b.y) || (a.x == s.x && s.x == b.x)) return 0;
    // Rows grow downward. Followed from the tail toward the head, these are
    // the four left turns.
    const bool leftTurn = (a.x == s.x && a.y < s.y && b.x < a.x && b.y == s.y) ||
                          (a.x < s.x && a.y == s.y && b.x == s.x && b.y > s.y) ||
                          (a.x == s.x && a.y > s.y && b.x > a.x && b.y == s.y) ||
                          (a.x > s.x && a.y == s.y && b.x == s.x && b.y < s.y);
    // Behind (4, 5), own (5, 5), ahead (5, 4) runs right and then up, which is a left turn: 1.
    // With (5, 6) ahead no clause holds: 2.
    return leftTurn ? 1 : 2;
}

void TUVWormBodyPiece::ChangeBody(float time, ::Coordinates Coordinates, ::Coordinates coordinates,
                                  ::Coordinates upCoordinates) {
    // Stored before the routine starts, because the routine and both Apply helpers read the shape
    // from currentBody.
    currentBody = BodyShape(Coordinates, coordinates, upCoordinates);
    // A hidden body visual runs no routines; its end state is applied at once.
    if (time != 0.0f && Object().ActiveInHierarchy()) {
        StartRoutine(EnumChangeBody(time));
        return;
    }
    ApplyPlacements();
    ApplyOutline(true);
}

engine::Routine TUVWormBodyPiece::EnumChangeBody(float /*time*/) {
    // The tweens use the shape as it is now. The cast turns a negative shape into a huge index,
    // which the size tests reject.
    const std::size_t shape = std::size_t(currentBody);
    engine::Tweens& tweens = GetTweens();
    GameObject* square = SquareBase.Get();
    GameObject* squareRef = shape < SquareTrans.size() ? SquareTrans[shape].Get() : nullptr;
    if (square && squareRef) {
        tweens.LocalPosition(*square, squareRef->LocalPosition(), 0.1f);
        tweens.LocalScale(*square, squareRef->LocalScale(), 0.1f);
    }
    GameObject* circle = CircleBase.Get();
    GameObject* circleRef = shape < CircleTrans.size() ? CircleTrans[shape].Get() : nullptr;
    if (circle && circleRef) {
        tweens.LocalPosition(*circle, circleRef->LocalPosition(), 0.14f);
        tweens.LocalScale(*circle, circleRef->LocalScale(), 0.14f);
    }
    // The outline switches while the parts are still moving, 0.05 s into tweens of 0.1 s and 0.14
    // s.
    co_await engine::WaitSeconds{0.05f};
    co_await engine::NextFrame{};
    // The shape current now: one chosen in the meantime wins.
    ApplyOutline(false);
}

void TUVWormBodyPiece::ShowShape(int shown) {
    const int chosen = currentBody;
    // The helpers take their shape from currentBody, so it is lent to them and put back. A routine
    // still waiting to switch the outline then finds the chosen shape again.
    currentBody = shown;
    ApplyPlacements();
    ApplyOutline(true);
    currentBody = chosen;
}

void TUVWormBodyPiece::ApplyPlacements() {
    const std::size_t shape = std::size_t(currentBody);
    auto place = [&](const engine::ObjectRef& base, const std::vector<engine::ObjectRef>& refs, const char* what) {
        GameObject* target = base.Get();
        GameObject* ref = shape < refs.size() ? refs[shape].Get() : nullptr;
        if (!target) return;
        if (!ref) {
            engine::Log::Warning("Worm body '" + Object().Path() + "' has no " + what + " placement for shape " +
                                 std::to_string(shape));
            return;
        }
        target->SetLocalPosition(ref->LocalPosition());
        target->SetLocalScale(ref->LocalScale());
    };
    place(CircleBase, CircleTrans, "circle");
    place(SquareBase, SquareTrans, "square");
}

void TUVWormBodyPiece::ApplyOutline(bool firstMaskFirst) {
    const std::size_t shape = std::size_t(currentBody);
    // Bodys is checked before either mask is touched, so a missing outline leaves both masks with
    // their old image.
    if (shape >= Bodys.size()) {
        engine::Log::Warning("Worm body '" + Object().Path() + "' has no outline for shape " + std::to_string(shape));
        return;
    }
    auto set = [&](std::size_t mask) {
        if (mask < SpriteMasks.size())
            if (auto* m = SpriteMasks[mask].Get()) m->image = Bodys[shape];
    };
    set(firstMaskFirst ? 0 : 1);
    set(firstMaskFirst ? 1 : 0);
}

// -------------------------------------------------------------- TUVPieceOfWorm

void TUVPieceOfWorm::SetUp(EnumPieceOfWorm role) {
    // A duration of 0 makes the turn immediate, clearing whatever angle an earlier role left.
    _RotaChild0(0.0f, engine::Vector3{0.0f, 0.0f, 0.0f});
    pieceOfWorm = role;
    // Each role shows its own part and moves at its own pace (cell slide, turn).
    struct Pace {
        float speed, rotaSpeed;
    };
    Pace pace;
    switch (role) {
        case EnumPieceOfWorm::Head:
            pace = {0.18f, 0.18f};
            break;
        case EnumPieceOfWorm::Body:
            pace = {0.155f, 0.0f};
            break;
        case EnumPieceOfWorm::Tail:
            pace = {0.13f, 0.13f};
            break;
        default:
            // Leaves before the visuals and speeds are touched, so those of an earlier role stay.
            return;
    }
    Show(Tail.Get(), role == EnumPieceOfWorm::Tail);
    Show(BodyPiece ? &BodyPiece->Object() : nullptr, role == EnumPieceOfWorm::Body);
    Show(HeadPiece ? &HeadPiece->Object() : nullptr, role == EnumPieceOfWorm::Head);
    _speed = pace.speed;
    _rotaSpeed = pace.rotaSpeed;
}

// Rows grow downward, so up is -1: from (5, 10) the piece goes to (5, 9) and faces 90.
void TUVPieceOfWorm::MoveUp() { StepBy(0, -1, 90.0f); }
void TUVPieceOfWorm::MoveDown() { StepBy(0, 1, -90.0f); }
void TUVPieceOfWorm::MoveLeft() { StepBy(-1, 0, 180.0f); }
void TUVPieceOfWorm::MoveRight() { StepBy(1, 0, 0.0f); }

void TUVPieceOfWorm::StepBy(int dx, int dy, float angle) {
    // The cell must change before _MoveToCoordinates, which slides to whatever cell is stored.
    Coordinates.x += dx;
    Coordinates.y += dy;
    _RotaChild0(_rotaSpeed, engine::Vector3{0.0f, 0.0f, angle});
    _MoveToCoordinates(_speed);
}

void TUVPieceOfWorm::FallDown() {
    Coordinates.y += 1;
    SetSortingOrderFromCell();
    GetTweens().Position(Object(), WorldOf(Coordinates), 0.15f);
}

void TUVPieceOfWorm::FaceAndShape(float speed, ::Coordinates from, ::Coordinates to, ::Coordinates ahead,
                                  bool strict) {
    // The turn takes _rotaSpeed even when the caller gives its own slide time; speed reaches only
    // the body's shape change.
    if (auto angle = FacingAngle(to, ahead, strict)) _RotaChild0(_rotaSpeed, engine::Vector3{0.0f, 0.0f, *angle});
    if (pieceOfWorm == EnumPieceOfWorm::Head) {
        if (HeadPiece) HeadPiece->ChangeMode();
    } else if (pieceOfWorm == EnumPieceOfWorm::Body) {
        if (BodyPiece) BodyPiece->ChangeBody(speed, from, to, ahead);
    }
}

void TUVPieceOfWorm::MoveToCoordinates(::Coordinates coordinates, ::Coordinates upCoordinates) {
    // Must run before the cell is overwritten, since the old cell serves as the one behind. A body
    // going from (4, 5) to (5, 5) with (5, 4) ahead gets shape 1; with the new cell already
    // stored, all three would share column 5 and give 0.
    FaceAndShape(_speed, Coordinates, coordinates, upCoordinates, true);
    Coordinates = coordinates;
    _MoveToCoordinates(_speed);
}

void TUVPieceOfWorm::MoveToCoordinates(::Coordinates _coordinates, ::Coordinates _upCoordinates, float _speed) {
    // The parameter hides the member _speed, so the segment's usual pace is neither used nor
    // changed. At 0 a body takes its new shape at once.
    FaceAndShape(_speed, Coordinates, _coordinates, _upCoordinates, false);
    Coordinates = _coordinates;
    _MoveToCoordinates(_speed);
}

void TUVPieceOfWorm::MoveToCoordinates(int x, int y) {
    // The stored cell stays, so the next step counts from there and not from (x, y).
    GetTweens().Position(Object(), WorldOf(::Coordinates(x, y)), 0.01f);
}

void TUVPieceOfWorm::SetToCoordinates(float _speed, ::Coordinates _coordinates, ::Coordinates _upCoordinates) {
    FaceAndShape(_speed, Coordinates, _coordinates, _upCoordinates, false);
    Coordinates = _coordinates;
    SetPosition(Coordinates);
}

void TUVPieceOfWorm::SetToCoordinates(float _speed, ::Coordinates Coordinates, ::Coordinates _coordinates,
                                      ::Coordinates _upCoordinates) {
    FaceAndShape(_speed, Coordinates, _coordinates, _upCoordinates, false);
    // The segment's own cell stays: board control created it on its cell.
    SetPosition(this->Coordinates);
}

void TUVPieceOfWorm::_RotaChild0(float _speed, engine::Vector3 rotation) {
    GameObject* child = Object().Child(0);
    if (!child) return;
    if (_speed > 0.0f)
        GetTweens().LocalEulerZ(*child, rotation.z, _speed);
    else
        child->SetLocalEulerZ(rotation.z);
}

void TUVPieceOfWorm::_MoveToCoordinates(float _speed) {
    SetSortingOrderFromCell();
    // In a move to a given cell the head has already asked for its face once, before its cell
    // changed; this asks again with the new cell stored.
    if (pieceOfWorm == EnumPieceOfWorm::Head && HeadPiece) HeadPiece->ChangeMode();
    GetTweens().Position(Object(), WorldOf(Coordinates), _speed);
}

void TUVPieceOfWorm::SetSortingOrderFromCell() {
    if (auto* group = GetComponent<engine::SortingGroup>())
        group->sortingOrder = TUVRules::SortingGroupIndex(Coordinates.x, Coordinates.y);
}
