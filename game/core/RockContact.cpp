/*
 * Eases the first child of each rock's object down when the cell below the rock holds the worm and
 * back up when it doesn't, changing only that child's local height.
 */
#include "game/core/RockContact.h"

#include <algorithm>
#include <cmath>

#include "game/core/GridModel.h"
#include "game/pieces/TUVRock.h"
#include "platform/GameObject.h"

void PlaceRocksOnWorm(const std::vector<engine::Handle<TUVRock>>& rocks, const ObjectsMatrixMap& matrix,
                      float deltaSeconds) {
    // The full drop takes 0.08 s whatever the frame rate: at 60 frames per second a step is about
    // 0.034 cells, so the picture arrives on the fifth frame. A negative delta counts as zero.
    const float step = kRockOnWormDrop * std::max(0.0f, deltaSeconds) / kRockOnWormEaseSeconds;
    for (const auto& handle : rocks) {
        TUVRock* rock = handle.Get();
        engine::GameObject* visual = rock ? rock->Object().Child(0) : nullptr;
        if (!visual) continue;
        const bool onWorm = matrix.Get(rock->Coordinates.x, rock->Coordinates.y + 1) == EnumObject::Worm;
        const float target = onWorm ? -kRockOnWormDrop : 0.0f;
        engine::Vector3 local = visual->LocalPosition();
        // The exact comparison works because the clamp below ends on the target value itself.
        if (local.y == target) continue;
        local.y = local.y < target ? std::min(target, local.y + step) : std::max(target, local.y - step);
        visual->SetLocalPosition(local);
    }
}
