/*
 * Opens and closes a screen and wires its buttons so that a press counts only while the screen is
 * open. Show, Hide and the click handlers share one flag, _hiding: Hide sets it before it starts
 * the delayed return, Show clears it as its last step, and a handler made by SetOnClick tests it
 * at the moment of the press. The delayed return is a routine of the screen itself, which is why
 * Show can cancel it by stopping the object's routines.
 */
#include "game/screens/TUVView.h"

#include "framework/KESPoolingGameManager.h"
#include "framework/KESSoundManagement.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Animator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

void TUVView::Show() {
    // Without this, an EnumDestroy still waiting from the last Hide would take the reopened screen
    // away.
    Object().StopAllRoutines();
    Object().SetActive(true);
    if (!Animator)
        if (auto* found = GetComponent<engine::ui::Animator>()) Animator = engine::Handle<engine::ui::Animator>(found);
    if (engine::ui::Animator* animator = Animator.Get()) animator->Play("TUVShow");
    _subViews = {};
    SetTakesPresses(true);
}

void TUVView::Hide() {
    SetTakesPresses(false);
    if (engine::ui::Animator* animator = Animator.Get()) animator->Play("TUVHide");
    StartRoutine(EnumDestroy());
}

void TUVView::SetTakesPresses(bool takes) {
    _hiding = !takes;
    // A screen on its way out lets presses through to what is under it (the
    // board, the screen opened over it), even where it is still drawn.
    if (auto* group = GetComponent<engine::ui::CanvasGroup>()) {
        group->interactable = takes;
        group->blocksRaycasts = takes;
    }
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

void TUVView::PlaySound(const std::string& name) {
    if (KESSoundManagement::instance) KESSoundManagement::instance->Play(name);
}

void TUVView::SetOnClick(const engine::Handle<engine::ui::Button>& button, std::function<void()> action) {
    engine::ui::Button* b = button.Get();
    if (!b) return;
    b->RemoveAllListeners();
    // The view is looked up at each press, so a listener that outlives it does nothing.
    engine::Handle<TUVView> self(this);
    b->AddListener([self, action = std::move(action)] {
        TUVView* view = self.Get();
        if (view && !view->_hiding && view->Object().ActiveInHierarchy() && action) action();
    });
}

void TUVView::ClearOnClick(const engine::Handle<engine::ui::Button>& button) {
    if (engine::ui::Button* b = button.Get()) b->RemoveAllListeners();
}
