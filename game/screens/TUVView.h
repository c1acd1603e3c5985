#pragma once
// The base of the game's five full-screen views. Show plays the screen's
// "TUVShow" animation; Hide plays "TUVHide" and returns the screen to the
// pool half a second (game time) later, so the animation can finish. A Show
// within that half second cancels the return.
//
// A subclass's Show calls TUVView::Show first and then registers its button
// handlers; its Hide removes them all and then calls TUVView::Hide.
#include "framework/KESView.h"
#include "platform/Handle.h"
#include "platform/Routine.h"

#include <functional>
#include <string>

namespace engine::ui {
class Animator;
class Button;
}  // namespace engine::ui

class TUVView : public KESView {
public:
    static constexpr float ReturnDelay = 0.5f;

    // The screen's animator; when empty, Show looks for one on the screen's object and keeps it.
    engine::Handle<engine::ui::Animator> Animator;

    void Init() override {}
    void Hide() override;
    void Show() override;
    // Waits ReturnDelay, then hands the screen's object to the pool.
    engine::Routine EnumDestroy();

    // Between Hide and the next Show: the screen is on its way out and takes
    // no presses (its CanvasGroup, when it has one, stops its buttons and lets
    // presses through to what lies under it).
    bool IsHiding() const { return _hiding; }

protected:
    // Plays a named sound through the game's sound player, when there is one.
    static void PlaySound(const std::string& name);
    // Replaces every click handler of `button` (when set) with `action`, which
    // runs only while this screen is shown and not hiding.
    void SetOnClick(const engine::Handle<engine::ui::Button>& button, std::function<void()> action);
    static void ClearOnClick(const engine::Handle<engine::ui::Button>& button);

private:
    void SetTakesPresses(bool takes);
    bool _hiding = false;
};
