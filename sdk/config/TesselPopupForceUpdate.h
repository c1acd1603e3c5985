#pragma once
// The update popup (template "Sdk/TesselPopupForceUpdate"): a canvas over
// the game with a title, the group with Update and Cancel (optional update)
// and the group with Update only (forced update). Update opens the game's
// store page; Cancel closes the popup. The template names the labels and
// the buttons; the buttons call ButtonUpdate and ButtonCancel.
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/Widgets.h"

class TesselPopupForceUpdate : public engine::Component {
public:
    static constexpr const char* TemplateName = "Sdk/TesselPopupForceUpdate";

    engine::ObjectRef groupOkCancel;
    engine::ObjectRef groupOk;
    engine::Handle<engine::ui::Label> textTitle;
    engine::Handle<engine::ui::Label> textUpdate;
    engine::Handle<engine::ui::Label> textUpdate1;
    engine::Handle<engine::ui::Label> textCancel;
    engine::Handle<engine::ui::Button> buttonUpdate;
    engine::Handle<engine::ui::Button> buttonUpdate1;
    engine::Handle<engine::ui::Button> buttonCancel;

    void ShowOkCancel();
    void ShowOkOnly();
    // Fills the labels from the entry of the device language, if there is one.
    void UpdateUI();
    void ButtonUpdate();
    void ButtonCancel();

    // The address Update opens: the store address of the update record, or
    // the market link of this application when that is empty.
    static std::string StoreLink();

    // Makes the type known to templates.
    static void RegisterComponent();

protected:
    void Awake() override;
};
