/*
 * Keeps finished scene objects in per-template free lists and hands them out again instead of
 * building new copies. Generate takes a marker from the list through _Get or instantiates the
 * template, then settles parent and pose and activates the object; _Add is the way back, reached
 * directly or through a marker's timer. CategoryList and hashSet have to change together, since
 * hashSet alone decides whether an item counts as pooled. The marker's key, written by Generate,
 * picks the list it returns to.
 */
#include "framework/KESPoolingGameManager.h"

#include <mutex>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Template.h"

// ---- KESPoolingGameItem ----------------------------------------------------------

void KESPoolingGameItem::DestroyAfter(float after) {
    // Ends the earlier timer, so two calls do not leave two returns pending. It stops every other
    // routine of this marker as well.
    StopAllRoutines();
    isWaitingForDestroy = true;
    // The item or the pool may be gone when the time is up, so the action holds a handle and looks
    // both up again then.
    engine::Handle<KESPoolingGameItem> self(this);
    DoItAfter(after, [self] {
        KESPoolingGameItem* item = self.Get();
        KESPoolingGameManager* pool = KESPoolingGameManager::Instance.Get();
        if (item && pool) pool->DestroyObject(*item, true);
    });
}

void KESPoolingGameItem::DestroyIfNeed() {
    // isWaitingForDestroy stays set while the item lies in the pool and is cleared by _Get, so
    // isUsing has to be tested too.
    if (!isUsing || !isWaitingForDestroy) return;
    if (KESPoolingGameManager* pool = KESPoolingGameManager::Instance.Get()) pool->_Add(key, *this);
}

void KESPoolingGameItem::DestroyAllChildIfNeed() {
    for (KESPoolingGameItem* item : Object().GetComponentsInChildren<KESPoolingGameItem>()) item->DestroyIfNeed();
}

void KESPoolingGameItem::OnDestroy() {
    // Without this, hashSet would keep the address of a dead item, and a later item at the same
    // address would be taken for pooled.
    if (KESPoolingGameManager* pool = KESPoolingGameManager::Instance.Get()) pool->Forget(*this);
}

// ---- KESPoolingGameManager -------------------------------------------------------

void KESPoolingGameManager::Awake() {
    // An empty handle or this very pool passes the test, so a new pool can take over once the
    // first is gone.
    if (KESPoolingGameManager* first = Instance.Get(); first && first != this) {
        GetScene().Destroy(&Object());
        return;
    }
    Instance = engine::Handle<KESPoolingGameManager>(this);
}

std::int32_t KESPoolingGameManager::TemplateHash(const std::string& templateName) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::int32_t> hashes;
    std::lock_guard lock(mutex);
    // Numbers count up from 1 in order of first use: the first name gets 1, the second 2. For a
    // known name try_emplace changes nothing and the stored number is returned.
    auto [it, fresh] = hashes.try_emplace(templateName, std::int32_t(hashes.size() + 1));
    return it->second;
}

bool KESPoolingGameManager::_IsEmpty(std::int32_t hashCode) const {
    auto it = CategoryList.find(std::to_string(hashCode));
    // Counts handles, dead ones included, so false does not promise that _Get finds an item.
    return it == CategoryList.end() || it->second.empty();
}

KESPoolingGameItem* KESPoolingGameManager::_Get(std::int32_t hashCode) {
    auto it = CategoryList.find(std::to_string(hashCode));
    if (it == CategoryList.end()) return nullptr;
    while (!it->second.empty()) {
        KESPoolingGameItem* item = it->second.front().Get();
        it->second.pop_front();
        if (!item) continue;  // destroyed behind the pool's back
        // Must leave hashSet here, or the next _Add would take the item for pooled and return
        // without storing it.
        hashSet.erase(item);
        item->isUsing = true;
        item->isWaitingForDestroy = false;
        return item;
    }
    return nullptr;
}

void KESPoolingGameManager::_Add(std::int32_t hashCode, KESPoolingGameItem& item) {
    auto& list = CategoryList[std::to_string(hashCode)];
    // Checked before anything is touched, so a second return neither lists the item twice nor
    // moves it.
    if (hashSet.count(&item)) return;  // already in the pool
    list.emplace_back(&item);
    hashSet.insert(&item);
    engine::GameObject& object = item.Object();
    object.SetParent(nullptr, false);
    item.isUsing = false;
    object.SetActive(false);  // also ends any delayed action pending on it
    object.SetParent(&Object(), false);
}

void KESPoolingGameManager::Forget(const KESPoolingGameItem& item) {
    // An item that is handed out is in no list, so the search through the groups is skipped for
    // it.
    if (!hashSet.erase(&item)) return;
    for (auto& [key, list] : CategoryList)
        list.remove_if([&](const engine::Handle<KESPoolingGameItem>& h) { return h.Raw() == &item; });
}

engine::GameObject* KESPoolingGameManager::Generate(const std::string& templateName, engine::GameObject* parent,
                                                    Reset reset, const engine::Vector3* pos, float rot) {
    const std::int32_t hash = TemplateHash(templateName);
    engine::GameObject* object = nullptr;
    KESPoolingGameItem* marker = _IsEmpty(hash) ? nullptr : _Get(hash);
    // Also true when the group held nothing but dead handles and _Get came back empty.
    const bool fresh = marker == nullptr;
    if (fresh) {
        object = engine::Templates::Instantiate(GetScene(), templateName, parent);
        if (!object) {
            engine::Log::Error("Pool: no object can be made from \"" + templateName + "\"");
            return nullptr;
        }
        object->SetLocalPosition({});
        object->SetLocalEulerZ(0.0f);
        if (pos) {
            object->SetPosition(*pos);
            object->SetEulerZ(rot);
        }
        // This marker is how DestroyObject later tells a pooled object from one it has to destroy.
        marker = &object->AddComponent<KESPoolingGameItem>();
    } else {
        object = &marker->Object();
    }
    marker->isUsing = true;
    marker->key = hash;
    // The flag is true just for a reused object that keeps its pose. A new copy was already made
    // under this parent.
    object->SetParent(parent, !fresh && reset == Reset::None);
    // Done after SetParent because local values are relative to the new parent.
    if (reset != Reset::None) {
        if (reset == Reset::All) object->SetLocalScale({1, 1, 1});
        object->SetLocalPosition({});
        object->SetLocalEulerZ(0.0f);
    }
    // Activated last, when key, parent and pose are settled.
    object->SetActive(true);
    return object;
}

engine::GameObject* KESPoolingGameManager::GenerateObject(const std::string& templateName, engine::GameObject* parent) {
    return Generate(templateName, parent, Reset::All, nullptr, 0.0f);
}

engine::GameObject* KESPoolingGameManager::GenerateObject(const std::string& templateName, engine::GameObject* parent,
                                                          bool isScale) {
    return Generate(templateName, parent, isScale ? Reset::All : Reset::KeepScale, nullptr, 0.0f);
}

engine::GameObject* KESPoolingGameManager::GenerateObject(const std::string& templateName, engine::Vector3 pos,
                                                          float rot, engine::GameObject* parent) {
    return Generate(templateName, parent, Reset::None, &pos, rot);
}

void KESPoolingGameManager::DestroyObject(engine::GameObject* object) {
    if (!object) return;
    if (auto* marker = object->GetComponent<KESPoolingGameItem>())
        DestroyObject(*marker, true);
    else
        GetScene().Destroy(object);
}

void KESPoolingGameManager::DestroyObject(engine::GameObject* object, float after) {
    if (!object) return;
    if (auto* marker = object->GetComponent<KESPoolingGameItem>()) {
        marker->DestroyAfter(after);
        return;
    }
    engine::Log::Warning("Pool: '" + object->Path() + "' was never pooled; it is destroyed at once");
    GetScene().Destroy(object);
}

void KESPoolingGameManager::DestroyObject(KESPoolingGameItem& item, bool allChild) {
    // The sweep includes the item's own marker. If it was waiting, it is pooled by now and the
    // _Add below finds it in hashSet and does nothing.
    if (allChild) item.DestroyAllChildIfNeed();
    _Add(item.key, item);
}
