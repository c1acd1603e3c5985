#pragma once
// The object pool: scene objects copied from a template are kept when no
// longer needed and handed out again, grouped by their template. Each pooled
// object carries a KESPoolingGameItem marker with its group and state.
//
// A group's free list is first in, first out: the object returned first is
// handed out first. An object is in the pool (in one free list and in
// hashSet, inactive, under the pool's own object) or handed out (isUsing,
// active, under the parent it was given); returning it twice changes
// nothing. The pool never destroys an object it made.
//
// A template is named by its resource ("Views/TUVWinScreen"); its identity
// hash is a number the pool gives each template name the first time it sees
// it, the same for the rest of the run.
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "framework/KESMono.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace engine {
class GameObject;
}

class KESPoolingGameManager;

class KESPoolingGameItem : public KESMono {
public:
    std::int32_t key = 0;        // the identity hash of the template it was made from
    bool isUsing = false;        // handed out
    bool isWaitingForDestroy = false;  // a DestroyAfter is pending

    // Returns the object to the pool `after` seconds from now (game time); a
    // later call replaces an earlier one still pending.
    void DestroyAfter(float after);
    // Returns the object now when it is handed out and waiting.
    void DestroyIfNeed();
    // DestroyIfNeed on every marker of this object and its active descendants.
    void DestroyAllChildIfNeed();

protected:
    void OnDestroy() override;
};

class KESPoolingGameManager : public KESMono {
public:
    // The single pool.
    static inline engine::Handle<KESPoolingGameManager> Instance;

    // Group key (the template's hash as decimal text) to the group's free list.
    std::unordered_map<std::string, std::list<engine::Handle<KESPoolingGameItem>>> CategoryList;
    // Every item in a free list.
    std::unordered_set<const KESPoolingGameItem*> hashSet;

    // Hands out an object of the template under `parent`, with local scale 1,
    // local position 0 and no rotation, active. nullptr (with an error
    // naming the template) when a new copy can not be made.
    engine::GameObject* GenerateObject(const std::string& templateName, engine::GameObject* parent);
    // The same; the local scale is reset only when `isScale`.
    engine::GameObject* GenerateObject(const std::string& templateName, engine::GameObject* parent, bool isScale);
    // A new copy is placed at `pos` (world) turned by `rot` degrees; a reused
    // object keeps its pose. Only the parent is set.
    engine::GameObject* GenerateObject(const std::string& templateName, engine::Vector3 pos, float rot,
                                       engine::GameObject* parent);

    // Returns the object (an object without a marker was never pooled: it is destroyed).
    void DestroyObject(engine::GameObject* object);
    // Returns it after `after` seconds of game time.
    void DestroyObject(engine::GameObject* object, float after);
    // Returns the item, first its waiting descendants when `allChild`.
    void DestroyObject(KESPoolingGameItem& item, bool allChild);

    void _Add(std::int32_t hashCode, KESPoolingGameItem& item);
    bool _IsEmpty(std::int32_t hashCode) const;
    KESPoolingGameItem* _Get(std::int32_t hashCode);

    // The identity hash of a template name.
    static std::int32_t TemplateHash(const std::string& templateName);
    // Removes a destroyed item from the containers (the item calls it).
    void Forget(const KESPoolingGameItem& item);

protected:
    // A second pool destroys its own object; the first stays.
    void Awake() override;

private:
    enum class Reset { All, KeepScale, None };
    engine::GameObject* Generate(const std::string& templateName, engine::GameObject* parent, Reset reset,
                                 const engine::Vector3* pos, float rot);
};
