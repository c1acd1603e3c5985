#pragma once
// The update popup (template "Sdk/TesselPopupForceUpdate"): a title, the
// group with Update and Cancel (optional update) and the group with Update
// only (forced update). Update opens the game's store page; Cancel closes
// the popup.
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

class TesselPopupForceUpdate : public engine::Component {
public:
    static constexpr const char* TemplateName = "Sdk/TesselPopupForceUpdate";

    engine::ObjectRef groupOkCancel;
    engine::ObjectRef groupOk;
    // The label texts (the template authors the defaults).
    std::string textTitle;
    std::string textUpdate;
    std::string textUpdate1;
    std::string textCancel;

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
};
