/*
 * Opens views by name, tracks which view opened which, and gives them back to the object pool.
 * Each Push form hands Open a small resolver, which asks the root for the view; KESInitView::_init
 * looks the name up in the view table and takes the object from the pool. Open then links the view
 * to its opener, initializes it if needed and shows it. _history is shared by all views, while
 * _subViews belongs to one.
 */
#include "framework/KESView.h"

#include <nlohmann/json.hpp>

#include "framework/KESPoolingGameManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Template.h"

// ---- KESView ------------------------------------------------------------------------

void KESView::Awake() { _instance = engine::Handle<KESView>(this); }

void KESView::Initialize() {
    Init();
    isInit = true;
}

void KESView::InitIfNeed() {
    // isInit is not reset by Hide, so a view that comes back from the pool is not initialized
    // again.
    if (!isInit) Initialize();
}

void KESView::Show() {
    Object().SetActive(true);
    // A reused view would otherwise still list the views it opened in its earlier use.
    _subViews = {};
}

void KESView::Hide() {
    if (KESPoolingGameManager* pool = KESPoolingGameManager::Instance.Get()) {
        pool->DestroyObject(&Object());
        return;
    }
    engine::Log::Error(std::string("View ") + ClassName() + ": there is no pool to return it to; it is destroyed");
    GetScene().Destroy(&Object());
}

// Defined here and not in the header, which works because the Push forms that use it are all in
// this file.
template <class Resolve>
KESView* KESView::Open(Resolve&& resolve) {
    // Entered before the view is resolved; a failed open takes the entry off again, leaving the
    // history as it was.
    _history.emplace_back(this);
    KESInitView* root = KESInitView::_instance.Get();
    KESView* view = root ? resolve(*root) : nullptr;
    if (!root) engine::Log::Error("Views: there is no view root to open a view from");
    if (!view) {
        _history.pop_back();  // nothing opened
        return nullptr;
    }
    // Put at the front so that _subViews[0] is the view just opened.
    _subViews.insert(_subViews.begin(), engine::Handle<KESView>(view));
    if (!view->isInit) view->Initialize();
    view->Show();
    return view;
}

KESView* KESView::Push(KESViewType type) {
    return Open([&](KESInitView& root) { return root._init(type.name); });
}

KESView* KESView::Push(KESView* view) {
    if (!view) {
        engine::Log::Error("Views: Push was given no view");
        return nullptr;
    }
    // The given view serves as a name only: Init reads its ClassName and the pool supplies the
    // object, so the view shown need not be the one passed in.
    return Open([&](KESInitView& root) { return root.Init(*view); });
}

KESView* KESView::Push(const std::string& view) {
    return Open([&](KESInitView& root) { return root.Init(view); });
}

namespace {
void HideSubViewsOfLatest() {
    KESView* latest = KESView::_instance.Get();
    if (!latest) return;
    // Works on a copy, since Hide is virtual and may lead to changes in the list during the walk.
    const auto subViews = latest->_subViews;
    for (const auto& v : subViews)
        if (KESView* view = v.Get()) view->Hide();
}
}  // namespace

KESView* KESView::ShowSubView(KESViewType type, bool hideAll) {
    // Hiding comes first, so the new view is not among those hidden and an object just returned
    // can be used for it.
    if (hideAll) HideSubViewsOfLatest();
    return Push(type);
}

KESView* KESView::ShowSubView(KESView* view, bool hideAll) {
    if (hideAll) HideSubViewsOfLatest();
    return Push(view);
}

KESView* KESView::ShowSubView(const std::string& view, bool hideAll) {
    if (hideAll) HideSubViewsOfLatest();
    return Push(view);
}

KESView* KESView::Pop() {
    if (_history.empty()) return nullptr;
    engine::Handle<KESView> top = _history.back();
    _history.pop_back();
    // Gives nullptr for a view destroyed meanwhile; its entry is used up all the same.
    return top.Get();
}

void KESView::Back() {
    KESView* previous = Pop();
    // With nothing to go back to, this view stays visible. If A pushed B, B.Back() takes A off the
    // history, shows A and then hides B.
    if (!previous) return;
    previous->Show();
    Hide();
}

// ---- KESInitView ------------------------------------------------------------------------

void KESInitView::Awake() { _instance = engine::Handle<KESInitView>(this); }

void KESInitView::Start() {
    // Shown without Push, so it leaves no history entry.
    if (KESView* view = CurrentView.Get()) view->Show();
}

KESView* KESInitView::Init(const KESView& view) { return _init(view.ClassName()); }
KESView* KESInitView::Init(const std::string& view) { return _init(view); }

KESView* KESInitView::_init(const std::string& nameView) {
    const KESViewInfo* info = ViewInfoSystem.Find(nameView);
    if (!info) {
        engine::Log::Error("Views: \"" + nameView + "\" is not in the view table; nothing opens");
        return nullptr;
    }
    const std::string address = info->Address;
    // Checked before the pool is asked, so a bad address is reported with the view's name.
    const std::shared_ptr<const nlohmann::json> tree = engine::Templates::Load(address);
    if (!tree || !tree->is_object()) {
        engine::Log::Error("Views: \"" + nameView + "\" names \"" + address + "\", which is not a view template");
        return nullptr;
    }
    KESPoolingGameManager* pool = KESPoolingGameManager::Instance.Get();
    if (!pool) {
        engine::Log::Error("Views: there is no pool to take \"" + nameView + "\" from");
        return nullptr;
    }
    // The address is also the pool's template name, so views with the same address share one free
    // list.
    engine::GameObject* object = pool->GenerateObject(address, &Object());
    if (!object) return nullptr;
    KESView* view = object->GetComponent<KESView>();
    if (!view) {
        engine::Log::Error("Views: the template \"" + address + "\" of \"" + nameView + "\" has no view on its root");
        // GenerateObject has already activated the object; without this it would stay active under
        // the root.
        pool->DestroyObject(object);
        return nullptr;
    }
    return view;
}
