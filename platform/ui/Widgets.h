#pragma once
// The UI's drawn elements and its button.
//
// Graphic: anything drawn in a rectangle, with a colour (a tint for an image)
// and whether it takes pointers (raycastTarget). Image: a picture by name,
// stretched to the rectangle or, Sliced, as a nine-slice panel whose corners
// keep their size (border: left, top, right, bottom, in canvas pixels); no
// picture draws a plain rectangle of the colour. Label: UTF-8 text in its
// rectangle, aligned, optionally wrapped.
//
// Button: a click target. Its look follows its state on its target graphic
// (the Graphic on its own object unless set): normal, highlighted (pointer
// over it, or focused by Tab), pressed (held down with the pointer on it) and
// disabled (not interactable, or inside a CanvasGroup that is not), as a
// colour multiplied into the graphic's and, when given, a picture of its own.
// A click (PointerClick, or Enter/Space while focused) calls every listener,
// in the order they were added. `cancel` marks the screen's back or menu
// button: Escape presses the topmost such button that can be pressed.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/PointerEvents.h"

namespace engine::ui {

class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

    // Multiplied into the colour (a button's look); white when no button drives it.
    Color stateTint;
    // Drawn instead of the graphic's own picture, when set (a button's look).
    std::string stateImage;

private:
    friend class UiSystem;
    float _groupAlpha = 1.0f;       // the CanvasGroups' alpha above it (last layout)
    bool _blocksRaycasts = true;
    float _rotation = 0.0f;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced };
    std::string image;
    Type type = Type::Simple;
    float border[4] = {0, 0, 0, 0};  // left, top, right, bottom
};

class Label : public Graphic {
public:
    enum class Horizontal { Left, Center, Right };
    enum class Vertical { Top, Middle, Bottom };
    Label() { raycastTarget = false; }

    std::string text;
    float fontSize = 48.0f;
    Horizontal horizontal = Horizontal::Center;
    Vertical vertical = Vertical::Middle;
    bool wrap = false;
    float lineSpacing = 1.0f;
};

class Button : public Component,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    enum class Look { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    bool cancel = false;
    Handle<Graphic> targetGraphic;  // empty: the Graphic on this object
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.92f, 0.92f, 0.92f, 1};
    Color pressedColor{0.72f, 0.72f, 0.72f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    std::string highlightedImage, pressedImage, disabledImage;
    // Told when the pointer comes over the button and leaves it (unset: skipped).
    std::function<void()> onPointerEnter, onPointerExit;

    // Click listeners. AddListener answers an id for RemoveListener.
    std::uint64_t AddListener(std::function<void()> listener);
    bool RemoveListener(std::uint64_t id);
    void RemoveAllListeners();
    std::size_t ListenerCount() const { return _listeners.size(); }
    // Calls the listeners as a click does (even when not interactable: the caller decides).
    void Invoke();

    // Can be pressed now: interactable, active, enabled, and no CanvasGroup above it says otherwise.
    bool IsInteractable() const;
    Look CurrentLook() const;
    bool Hovered() const { return _hovered; }
    bool Held() const { return _held; }
    bool Focused() const { return _focused; }

    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;

protected:
    void OnDisable() override;
    void LateUpdate() override { ApplyLook(); }
    void Start() override { ApplyLook(); }

private:
    friend class UiSystem;
    void ApplyLook();
    Graphic* Target() const;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> _listeners;
    std::uint64_t _nextId = 1;
    bool _hovered = false;
    bool _held = false;
    bool _focused = false;
    bool _groupInteractable = true;  // no CanvasGroup above says otherwise (last layout)
};

}  // namespace engine::ui
