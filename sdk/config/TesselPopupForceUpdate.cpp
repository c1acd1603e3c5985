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
        textTitle = info->Title;
        textUpdate = info->Update;
        textUpdate1 = info->Update;
        textCancel = info->Cancel;
    }
}

std::string TesselPopupForceUpdate::StoreLink() {
    std::string url = TesselConfig::Instance<ForceUpdateConfig>()->f_core_popupUpdate_url_store_android;
    if (url.empty()) url = "market://details?id=" + engine::Application::Identifier();
    return url;
}

void TesselPopupForceUpdate::ButtonUpdate() { engine::Application::OpenURL(StoreLink()); }

void TesselPopupForceUpdate::ButtonCancel() { Object().SetActive(false); }

void TesselPopupForceUpdate::RegisterComponent() {
    engine::ComponentRegistry::Register<TesselPopupForceUpdate>(
        "TesselPopupForceUpdate", [](TesselPopupForceUpdate& popup, engine::FieldReader& reader) {
            reader.ReadObject("groupOkCancel", popup.groupOkCancel);
            reader.ReadObject("groupOk", popup.groupOk);
            reader.Read("textTitle", popup.textTitle);
            reader.Read("textUpdate", popup.textUpdate);
            reader.Read("textUpdate1", popup.textUpdate1);
            reader.Read("textCancel", popup.textCancel);
        });
}
