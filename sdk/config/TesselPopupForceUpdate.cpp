#include "sdk/config/TesselPopupForceUpdate.h"

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Template.h"
#include "sdk/config/ForceUpdateConfig.h"
#include "sdk/config/TesselPopupForceUpdateLanguage.h"

void TesselPopupForceUpdate::ShowOkCancel() {
    if (groupOkCancel) groupOkCancel->SetActive(true);
    if (groupOk) groupOk->SetActive(false);
}

void TesselPopupForceUpdate::ShowOkOnly() {
    if (groupOkCancel) groupOkCancel->SetActive(false);
    if (groupOk) groupOk->SetActive(true);
}

void TesselPopupForceUpdate::UpdateUI() {
    const std::string& language = engine::Application::DeviceLanguage();
    std::optional<TesselPopupForceUpdateLanguage> table = TesselPopupForceUpdateLanguage::Load();
    if (!table) return;
    if (const LocalizeInfo* info = table->Find(language)) {
        if (textTitle) textTitle->text = info->Title;
        if (textUpdate) textUpdate->text = info->Update;
        if (textUpdate1) textUpdate1->text = info->Update;
        if (textCancel) textCancel->text = info->Cancel;
    }
}

std::string TesselPopupForceUpdate::StoreLink() {
    std::string url = TesselConfig::Instance<ForceUpdateConfig>()->f_core_popupUpdate_url_store_android;
    if (url.empty()) url = "market://details?id=" + engine::Application::Identifier();
    return url;
}

void TesselPopupForceUpdate::ButtonUpdate() { engine::Application::OpenURL(StoreLink()); }

void TesselPopupForceUpdate::ButtonCancel() { Object().SetActive(false); }

void TesselPopupForceUpdate::Awake() {
    engine::Handle<TesselPopupForceUpdate> self(this);
    for (auto* button : {buttonUpdate.Get(), buttonUpdate1.Get()})
        if (button) button->AddListener([self] {
                if (auto* popup = self.Get()) popup->ButtonUpdate();
            });
    if (auto* button = buttonCancel.Get()) button->AddListener([self] {
            if (auto* popup = self.Get()) popup->ButtonCancel();
        });
}

void TesselPopupForceUpdate::RegisterComponent() {
    engine::ComponentRegistry::Register<TesselPopupForceUpdate>(
        "TesselPopupForceUpdate", [](TesselPopupForceUpdate& popup, engine::FieldReader& reader) {
            reader.ReadObject("groupOkCancel", popup.groupOkCancel);
            reader.ReadObject("groupOk", popup.groupOk);
            reader.ReadComponent<engine::ui::Label>("textTitle", popup.textTitle);
            reader.ReadComponent<engine::ui::Label>("textUpdate", popup.textUpdate);
            reader.ReadComponent<engine::ui::Label>("textUpdate1", popup.textUpdate1);
            reader.ReadComponent<engine::ui::Label>("textCancel", popup.textCancel);
            reader.ReadComponent<engine::ui::Button>("buttonUpdate", popup.buttonUpdate);
            reader.ReadComponent<engine::ui::Button>("buttonUpdate1", popup.buttonUpdate1);
            reader.ReadComponent<engine::ui::Button>("buttonCancel", popup.buttonCancel);
        });
}
