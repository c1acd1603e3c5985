#include "game/screens/TUVView.h"

#include "framework/KESPoolingGameManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Animator.h"

void TUVView::Show() {
    Object().StopAllRoutines();
    Object().SetActive(true);
    if (!Animator)
        if (auto* found = GetComponent<engine::ui::Animator>()) Animator = engine::Handle<engine::ui::Animator>(found);
    if (engine::ui::Animator* animator = Animator.Get()) animator->Play("TUVShow");
    _subViews = {};
}

void TUVView::Hide() {
    if (engine::ui::Animator* animator = Animator.Get()) animator->Play("TUVHide");
    StartRoutine(EnumDestroy());
}

engine::Routine TUVView::EnumDestroy() {
    co_await engine::WaitSeconds{ReturnDelay};
    if (KESPoolingGameManager* pool = KESPoolingGameManager::Instance.Get()) {
        pool->DestroyObject(&Object());
    } else {
        engine::Log::Error(std::string("View ") + ClassName() + ": there is no pool to return it to; it is destroyed");
        GetScene().Destroy(&Object());
    }
}
