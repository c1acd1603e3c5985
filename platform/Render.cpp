/*
 * Turns the scene's active objects into a DrawList. BuildDrawList fills in the camera, then one
 * Builder walks the root objects depth first, writing masks straight to the list and holding
 * sprites back with their sort paths. Finish must come once, after the last Walk: it needs the
 * complete set of masks and sprites, and it moves the sprites out in sorted order. The UI and then
 * the optional canvas builder receive the same list afterwards.
 */
#include "platform/Render.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "platform/Scene.h"
#include "platform/SceneInternal.h"
#include "platform/ui/UiSystem.h"

namespace engine {

// The first active and enabled camera in the order of _components wins; null slots in that list
// are skipped.
Camera* Scene::MainCamera() const {
    for (Component* c : _components)
        if (c && c->IsActiveAndEnabled())
            if (auto* camera = dynamic_cast<Camera*>(c)) return camera;
    return nullptr;
}

namespace {

// One level of a sort path: an order and the hierarchy position of whatever
// holds it (a sorting group or the sprite itself).
struct Level {
    int order;
    std::uint32_t sequence;
    // The sequence breaks ties between equal orders. It also keeps two groups of the same order
    // apart: without it their sprites would compare as if they shared one group and could
    // interleave.
    bool operator<(const Level& o) const { return order != o.order ? order < o.order : sequence < o.sequence; }
    bool operator==(const Level& o) const = default;
};

struct Group {
    Level level;
    std::uint32_t id;
};

class Builder {
public:
    explicit Builder(DrawList& out) : _out(out) {}

    // An inactive object ends the walk of its whole subtree and uses up no sequence number. A
    // parent is numbered before its children, so at equal orders it sorts first.
    void Walk(const GameObject& object) {
        if (!object.ActiveInHierarchy()) return;
        const std::uint32_t sequence = _sequence++;
        bool pushed = false;
        // The group is pushed before the object's own components are read, so a sprite or mask on
        // the same object belongs to the group.
        if (auto* group = object.GetComponent<SortingGroup>(); group && group->Enabled()) {
            _groups.push_back({{group->sortingOrder, sequence}, _nextGroup++});
            pushed = true;
        }
        // The scope is the innermost group, 0 outside all groups. A mask in an outer group
        // therefore does not reach sprites in a group nested inside it.
        const std::uint32_t scope = _groups.empty() ? 0 : _groups.back().id;
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            Component* c = object.ComponentAt(i);
            if (!c->Enabled()) continue;
            if (auto* sprite = dynamic_cast<SpriteRenderer*>(c)) {
                if (!sprite->image.empty()) AddSprite(object, *sprite, sequence, scope);
            } else if (auto* mask = dynamic_cast<SpriteMask*>(c)) {
                if (!mask->image.empty()) AddMask(object, *mask, scope);
            }
        }
        for (const GameObject* child : object.Children()) Walk(*child);
        if (pushed) _groups.pop_back();
    }

    void Finish() {
        // Masks by scope, then each masked sprite gets the masks of its scope.
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            // Done here and not in AddSprite because a mask may come later in the hierarchy than
            // the sprites it cuts. The stored numbers are indices into _out.masks, so that list
            // must keep its order.
            SpriteItem& item = _entries[i].item;
            if (item.maskInteraction == MaskInteraction::None) continue;
            for (std::uint32_t m = 0; m < _out.masks.size(); ++m)
                if (_out.masks[m].scope == _entries[i].scope) item.masks.push_back(m);
        }
        std::vector<std::size_t> order(_entries.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        // Paths compare from the outermost level in: a sprite of order 99 inside a group of order
        // 1 has a path starting with 1, so it sorts before an ungrouped sprite of order 5. Two
        // renderers on one object with equal orders have equal paths; the stable sort leaves them
        // in component order.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return std::lexicographical_compare(_entries[a].path.begin(), _entries[a].path.end(),
                                                _entries[b].path.begin(), _entries[b].path.end());
        });
        _out.sprites.reserve(order.size());
        for (std::size_t i : order) _out.sprites.push_back(std::move(_entries[i].item));
    }

private:
    struct Entry {
        std::vector<Level> path;
        std::uint32_t scope;
        SpriteItem item;
    };

    void AddSprite(const GameObject& object, const SpriteRenderer& sprite, std::uint32_t sequence,
                   std::uint32_t scope) {
        Entry e;
        e.scope = scope;
        e.path.reserve(_groups.size() + 1);
        for (const Group& g : _groups) e.path.push_back(g.level);
        e.path.push_back({sprite.sortingOrder, sequence});
        SpriteItem& item = e.item;
        item.image = sprite.image;
        item.position = object.Position();
        item.rotation = object.EulerZ();
        const Vector3 scale = object.WorldScale();
        item.scale = {scale.x, scale.y};
        item.tint = sprite.color;
        item.flipX = sprite.flipX;
        item.flipY = sprite.flipY;
        item.maskInteraction = sprite.maskInteraction;
        // These fields describe only the outermost group and the sprite itself. With groups of
        // order 3 and 7 around a sprite of order 2, groupOrder is 3 and orderInGroup is 2; the 7
        // counts only in the path.
        item.sort.groupOrder = _groups.empty() ? sprite.sortingOrder : _groups.front().level.order;
        item.sort.orderInGroup = _groups.empty() ? 0 : sprite.sortingOrder;
        item.sort.group = _groups.empty() ? 0 : _groups.front().id;
        item.sort.sequence = sequence;
        _entries.push_back(std::move(e));
    }

    void AddMask(const GameObject& object, const SpriteMask& mask, std::uint32_t scope) {
        MaskItem item;
        item.image = mask.image;
        item.position = object.Position();
        item.rotation = object.EulerZ();
        const Vector3 scale = object.WorldScale();
        item.scale = {scale.x, scale.y};
        item.scope = scope;
        _out.masks.push_back(std::move(item));
    }

    DrawList& _out;
    std::vector<Group> _groups;
    std::vector<Entry> _entries;
    std::uint32_t _sequence = 0;
    // Starts at 1 because 0 means no group.
    std::uint32_t _nextGroup = 1;
};

}  // namespace

void Scene::BuildDrawList(DrawList& out) const {
    out.Clear();
    // Without a camera the list keeps the camera state that Clear left, and the sprites are still
    // built.
    if (Camera* camera = MainCamera()) {
        out.camera.present = true;
        out.camera.position = camera->Object().Position();
        out.camera.orthographicSize = camera->orthographicSize;
        out.camera.background = camera->background;
    }
    Builder builder(out);
    for (const GameObject* root : _roots) builder.Walk(*root);
    builder.Finish();
    {
        // The braces end this scope before the canvas builder gets one of its own.
        detail::HookScope scope(const_cast<Scene&>(*this));
        const_cast<Scene&>(*this)._ui->Build(out);
    }
    if (_canvasBuilder) {
        detail::HookScope scope(const_cast<Scene&>(*this));
        _canvasBuilder(out);
    }
}

}  // namespace engine
