#include "game/pieces/WormNeck.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace {

engine::Vector3 Facing(float degrees) {
    const float r = degrees * engine::math::Deg2Rad;
    return {std::cos(r), std::sin(r), 0.0f};
}

bool BetweenQuarters(float degrees) { return std::fabs(std::remainder(degrees, 90.0f)) > 0.01f; }

engine::SpriteRenderer& NeckOf(engine::GameObject& owner) {
    engine::GameObject* neck = owner.FindChild("Neck");
    if (!neck) {
        neck = &owner.GetScene().CreateObject("Neck", &owner);
        neck->AddComponent<engine::SpriteRenderer>();
    }
    auto* sprite = neck->GetComponent<engine::SpriteRenderer>();
    return sprite ? *sprite : neck->AddComponent<engine::SpriteRenderer>();
}

}  // namespace

void MakeWormNeck(engine::GameObject& owner) { NeckOf(owner); }

namespace {

int GroupOrder(const TUVPieceOfWorm& piece) {
    const auto* group = piece.GetComponent<engine::SortingGroup>();
    return group ? group->sortingOrder : 0;
}

}  // namespace

void PlaceWormNeck(engine::GameObject& owner, const TUVPieceOfWormList& pieces) {
    TUVPieceOfWorm* head = pieces.size() >= 2 ? pieces[0].Get() : nullptr;
    TUVPieceOfWorm* behind = pieces.size() >= 2 ? pieces[1].Get() : nullptr;
    engine::GameObject* headVisual = head ? head->Object().Child(0) : nullptr;
    engine::GameObject* behindVisual = behind ? behind->Object().Child(0) : nullptr;
    engine::GameObject* neckObject = owner.FindChild("Neck");
    if (!headVisual || !behindVisual) {
        if (neckObject)
            if (auto* sprite = neckObject->GetComponent<engine::SpriteRenderer>()) sprite->image.clear();
        return;
    }
    engine::SpriteRenderer& neck = NeckOf(owner);
    neck.image.clear();
    engine::Vector3 place = head->Object().Position();
    const float headAngle = headVisual->EulerZ(), behindAngle = behindVisual->EulerZ();
    // A body piece turns at once and bends by its own tweens: its edges are
    // its shape's, not a turning piece's. Only the tail turns as the head does.
    if (behind->pieceOfWorm == EnumPieceOfWorm::Tail && (BetweenQuarters(headAngle) || BetweenQuarters(behindAngle))) {
        // Half a cell from each centre along its facing: the tail's front edge,
        // and where the head's back edge must be.
        const engine::Vector3 a = Facing(headAngle), b = Facing(behindAngle);
        const engine::Vector3 joint = behindVisual->Position() + b * 0.5f;
        place = joint + a * 0.5f;
        // Under both: below the lower of their two sorting groups.
        neck.image = kWormNeckImage;
        neck.sortingOrder = std::min(GroupOrder(*head), GroupOrder(*behind)) - 1;
        neck.Object().SetPosition({joint.x, joint.y, place.z});
    }
    place.z = headVisual->Position().z;
    headVisual->SetPosition(place);
}
