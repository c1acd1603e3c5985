/*
 * Puts a piece's drawing order and world position on a given cell; keeping the stored cell in step
 * is the caller's task.
 */
#include "game/pieces/TUVObject.h"

#include "game/core/TUVRules.h"
#include "platform/GameObject.h"
#include "platform/Render.h"

void TUVObject::SetPosition(::Coordinates Coordinates) {
    if (auto* group = GetComponent<engine::SortingGroup>())
        group->sortingOrder = TUVRules::SortingGroupIndex(Coordinates.x, Coordinates.y);
    Object().SetPosition(engine::Vector3(TUVRules::CoordinatesToVector2(Coordinates)));
}
