#include "game/pieces/WormNeck.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "game/core/TUVRules.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace {

using engine::GameObject;
using engine::Vector3;

Vector3 Facing(float degrees) {
    const float r = degrees * engine::math::Deg2Rad;
    return {std::cos(r), std::sin(r), 0.0f};
}

// A quarter turn to the left of `v`.
Vector3 LeftOf(Vector3 v) { return {-v.y, v.x, 0.0f}; }

constexpr float kBendOverlap = 0.05f;  // cells

bool BetweenQuarters(float degrees) { return std::fabs(std::remainder(degrees, 90.0f)) > 0.01f; }

Vector3 WorldOf(const Coordinates& cell) { return Vector3(TUVRules::CoordinatesToVector2(cell)); }

GameObject& ChildOf(GameObject& parent, const char* name) {
    GameObject* child = parent.FindChild(name);
    return child ? *child : parent.GetScene().CreateObject(name, &parent);
}

template <class T>
T& ComponentOf(GameObject& object) {
    auto* component = object.GetComponent<T>();
    return component ? *component : object.AddComponent<T>();
}

engine::SpriteRenderer& NeckOf(GameObject& owner) { return ComponentOf<engine::SpriteRenderer>(ChildOf(owner, "Neck")); }

// The bend drawn for a body behind a turning head: its own sorting group, the
// corner's picture drawn outside the cut.
struct Bend {
    engine::SortingGroup& group;
    engine::SpriteRenderer& picture;
    engine::SpriteMask& cut;
};

Bend BendOf(GameObject& owner) {
    GameObject& root = ChildOf(owner, "NeckBend");
    engine::SortingGroup& group = ComponentOf<engine::SortingGroup>(root);
    engine::SpriteRenderer& picture = ComponentOf<engine::SpriteRenderer>(ChildOf(root, "Picture"));
    picture.maskInteraction = engine::MaskInteraction::VisibleOutsideMask;
    picture.sortingOrder = 2;
    engine::SpriteMask& cut = ComponentOf<engine::SpriteMask>(ChildOf(root, "Cut"));
    cut.image = kWormBendCutImage;
    return {group, picture, cut};
}

int GroupOrder(const TUVPieceOfWorm& piece) {
    const auto* group = piece.GetComponent<engine::SortingGroup>();
    return group ? group->sortingOrder : 0;
}

WormNeckState::Look LookOf(const TUVPieceOfWorm& piece, const GameObject& visual) {
    return {piece.Coordinates, std::remainder(visual.EulerZ(), 360.0f),
            piece.BodyPiece ? piece.BodyPiece->currentBody : 0};
}

// Follows the segment behind the head: its look when it last stood still (or
// was about to) and the look its current move gave it.
void Track(TUVPieceOfWorm& behind, const GameObject& visual, WormNeckState& state) {
    const WormNeckState::Look now = LookOf(behind, visual);
    if (state.behind.Get() != &behind) {
        state.behind = engine::Handle<TUVPieceOfWorm>(&behind);
        state.rest = state.target = now;
        state.moving = false;
    }
    const Vector3 off = behind.Object().Position() - WorldOf(behind.Coordinates);
    const bool moving = std::fabs(off.x) > 1e-4f || std::fabs(off.y) > 1e-4f;
    if (!moving) {
        state.rest = state.target = now;
    } else if (!state.moving) {
        state.target = now;
    } else if (!(now.cell == state.target.cell)) {
        // A new move begun before it arrived (the move lock opens first): it
        // was as good as there. A fall takes both looks down a row.
        const bool fell = now.cell.x == state.target.cell.x && now.cell.y == state.target.cell.y + 1 &&
                          now.shape == state.target.shape && std::fabs(now.angle - state.target.angle) < 0.01f;
        if (fell)
            ++state.rest.cell.y;
        else
            state.rest = state.target;
        state.target = now;
    }
    state.moving = moving;
}

// The body's own picture back on its segment, showing its shape.
void Release(TUVPieceOfWorm& body, WormNeckState& state) {
    if (!state.holding || !body.BodyPiece) return;
    GameObject& picture = body.BodyPiece->Object();
    picture.SetLocalPosition({0.0f, 0.0f, picture.LocalPosition().z});
    picture.SetLocalEulerZ(0.0f);
    picture.SetLocalScale({1.0f, 1.0f, 1.0f});
    body.BodyPiece->ShowShape(body.BodyPiece->currentBody);
    state.holding = false;
}

// A head turning with a body behind it, round the corner shape of the cell it
// leaves. Answers false (nothing placed) when the two do not make such a bend.
bool PlaceRoundBend(GameObject& owner, TUVPieceOfWorm& head, GameObject& headVisual, TUVPieceOfWorm& body,
                    WormNeckState& state) {
    TUVWormBodyPiece* piece = body.BodyPiece.Get();
    const int shape = state.target.shape;
    if (!piece || (shape != 1 && shape != 2)) return false;
    const float out = state.target.angle;            // the bend's way out: toward the head
    const float in = out + (shape == 1 ? -90.0f : 90.0f);  // its way in (a left turn: a quarter less)
    const Vector3 ahead = Facing(out);
    const Vector3 gap = WorldOf(body.Coordinates) + ahead - WorldOf(head.Coordinates);
    if (std::fabs(gap.x) > 1e-3f || std::fabs(gap.y) > 1e-3f) return false;
    const float turned = std::remainder(headVisual.EulerZ() - in, 360.0f);
    const float progress = std::clamp(std::fabs(turned) / 90.0f, 0.0f, 1.0f);
    // The head slides and turns over the same time with the same ease: the
    // turn's progress is also the slide's, so the bend's cell is found from
    // the head's own position (a fall under way moves both alike).
    const Vector3 cell = head.Object().Position() - ahead * progress;
    const float side = shape == 1 ? 1.0f : -1.0f;  // the bend's centre: left of the way in for a left turn
    const Vector3 centre = cell - Facing(in) * 0.5f + LeftOf(Facing(in)) * (0.5f * side);
    const float facing = headVisual.EulerZ();
    // The head's back edge on the bend's centre line, facing along it.
    const Vector3 back = centre - LeftOf(Facing(facing)) * (0.5f * side);
    Vector3 place = back + Facing(facing) * 0.5f;
    place.z = headVisual.Position().z;
    headVisual.SetPosition(place);

    Bend bend = BendOf(owner);
    bend.group.sortingOrder = std::min(GroupOrder(head), GroupOrder(body)) - 1;  // under both
    bend.picture.image = shape == 1 ? kWormBendLeftImage : kWormBendRightImage;
    GameObject& bendPicture = bend.picture.Object();
    bendPicture.SetPosition({cell.x, cell.y, bendPicture.Position().z});
    bendPicture.SetEulerZ(out);
    GameObject& cut = bend.cut.Object();
    // A sliver past the back edge, under the head: two soft edges that only
    // meet would let the background show through between them.
    const Vector3 cutAt = centre + Facing(facing) * kBendOverlap;
    cut.SetPosition({cutAt.x, cutAt.y, cut.Position().z});
    cut.SetEulerZ(facing);

    // The body's own picture: on the cell it comes from, as it was there,
    // until it arrives; not drawn while it stands on the bend.
    GameObject& own = piece->Object();
    if (state.moving && !(state.rest.cell == state.target.cell)) {
        const Vector3 from = WorldOf(state.rest.cell) + (cell - WorldOf(body.Coordinates));
        own.SetPosition({from.x, from.y, own.Position().z});
        own.SetEulerZ(state.rest.angle);
        own.SetLocalScale({1.0f, 1.0f, 1.0f});
        piece->ShowShape(state.rest.shape);
    } else {
        own.SetLocalScale({0.0f, 0.0f, 1.0f});
    }
    state.holding = true;
    return true;
}

}  // namespace

void MakeWormNeck(GameObject& owner) {
    NeckOf(owner);
    BendOf(owner);
}

void PlaceWormNeck(GameObject& owner, const TUVPieceOfWormList& pieces, WormNeckState& state) {
    TUVPieceOfWorm* head = pieces.size() >= 2 ? pieces[0].Get() : nullptr;
    TUVPieceOfWorm* behind = pieces.size() >= 2 ? pieces[1].Get() : nullptr;
    GameObject* headVisual = head ? head->Object().Child(0) : nullptr;
    GameObject* behindVisual = behind ? behind->Object().Child(0) : nullptr;
    if (GameObject* neck = owner.FindChild("Neck"))
        if (auto* sprite = neck->GetComponent<engine::SpriteRenderer>()) sprite->image.clear();
    if (GameObject* bend = owner.FindChild("NeckBend"))
        if (GameObject* picture = bend->FindChild("Picture"))
            if (auto* sprite = picture->GetComponent<engine::SpriteRenderer>()) sprite->image.clear();
    // A body that was held for the neck and is no longer right behind the head.
    if (TUVPieceOfWorm* held = state.behind.Get(); held && held != behind) Release(*held, state);
    if (!headVisual || !behindVisual) {
        state = {};
        return;
    }
    Track(*behind, *behindVisual, state);
    const float headAngle = headVisual->EulerZ(), behindAngle = behindVisual->EulerZ();
    if (behind->pieceOfWorm == EnumPieceOfWorm::Body && BetweenQuarters(headAngle) &&
        PlaceRoundBend(owner, *head, *headVisual, *behind, state))
        return;
    if (behind->pieceOfWorm == EnumPieceOfWorm::Body) Release(*behind, state);
    Vector3 place = head->Object().Position();
    // Only the tail turns as the head does (a body turns at once).
    if (behind->pieceOfWorm == EnumPieceOfWorm::Tail && (BetweenQuarters(headAngle) || BetweenQuarters(behindAngle))) {
        // Half a cell from each centre along its facing: the tail's front edge,
        // and where the head's back edge must be.
        const Vector3 a = Facing(headAngle), b = Facing(behindAngle);
        const Vector3 joint = behindVisual->Position() + b * 0.5f;
        place = joint + a * 0.5f;
        // Under both: below the lower of their two sorting groups.
        engine::SpriteRenderer& neck = NeckOf(owner);
        neck.image = kWormNeckImage;
        neck.sortingOrder = std::min(GroupOrder(*head), GroupOrder(*behind)) - 1;
        neck.Object().SetPosition({joint.x, joint.y, place.z});
    }
    place.z = headVisual->Position().z;
    headVisual->SetPosition(place);
}
