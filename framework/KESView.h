#pragma once
// The view system: full-screen views loaded by name from the view table,
// taken from and returned to the object pool, opened on top of each other.
//
// KESView is the base of every view. Push opens a view from this one: this
// view goes on the shared history, the root makes (or takes from the pool)
// the new view, which goes to the front of this view's _subViews, runs its
// Init once in its life, and is shown. Push does not hide the caller; to hand
// data over, the caller reads _subViews[0] after opening it. ShowSubView may
// first hide the sub-views of the most recently created view (hideAll). The
// stack never goes back by itself: Back and Pop are there, the game calls
// neither. A name the view table lacks is an error naming it; nothing opens.
//
// A view class names itself with KES_VIEW_CLASS(Name) (its view name).
#include <string>
#include <vector>

#include "framework/KESMono.h"
#include "framework/KESViewInfoSystem.h"
#include "platform/Handle.h"

#define KES_VIEW_CLASS(Name)                        \
public:                                             \
    static constexpr const char* ViewClassName = #Name; \
    const char* ClassName() const override { return ViewClassName; }

// A view class, for the typed forms of Push and ShowSubView.
struct KESViewType {
    const char* name;
};

class KESView : public KESMono {
public:
    // The views this view opened since it was last shown, newest first.
    std::vector<engine::Handle<KESView>> _subViews;
    bool isInit = false;
    // The view object created most recently.
    static inline engine::Handle<KESView> _instance;
    // Every view that opened another, most recent last.
    static inline std::vector<engine::Handle<KESView>> _history;

    // The class's name: the view's name in the view table.
    virtual const char* ClassName() const = 0;

    // In slot order.
    virtual void Initialize();  // Init, then isInit
    virtual void Init() = 0;
    virtual void Hide();        // to the pool at once
    virtual void Show();        // active, with a new empty _subViews
    virtual void Back();        // Pop; the view that came back is shown and this one hidden
    virtual KESView* ShowSubView(KESViewType type, bool hideAll);
    virtual KESView* ShowSubView(KESView* view, bool hideAll);
    virtual KESView* ShowSubView(const std::string& view, bool hideAll);
    virtual KESView* Pop();
    virtual KESView* Push(KESViewType type);
    virtual KESView* Push(KESView* view);
    virtual KESView* Push(const std::string& view);
    void InitIfNeed();

    template <class T>
    T* ShowSubView(bool hideAll) {
        return dynamic_cast<T*>(ShowSubView(KESViewType{T::ViewClassName}, hideAll));
    }
    template <class T>
    T* Push() {
        return dynamic_cast<T*>(Push(KESViewType{T::ViewClassName}));
    }

protected:
    void Awake() override;

private:
    template <class Resolve>
    KESView* Open(Resolve&& resolve);
};

// The root under which all views live; it turns a view name into a view.
class KESInitView : public engine::Component {
public:
    static inline engine::Handle<KESInitView> _instance;

    KESViewInfoSystem ViewInfoSystem;
    // The view shown when the root first becomes active (in the scene already).
    engine::Handle<KESView> CurrentView;

    KESView* Init(const KESView& view);
    KESView* Init(const std::string& view);
    template <class T>
    KESView* Init() {
        return _init(T::ViewClassName);
    }
    // The only place a view object is made: through the pool, from the
    // template the view table names. nullptr, with an error naming the view,
    // when the table lacks the name, its address names no template, or the
    // template has no view.
    KESView* _init(const std::string& nameView);

protected:
    void Awake() override;
    void Start() override;
};
