#pragma once
// The forced-update check. Once the SDK has started it sits on the SDK's
// object, points the update record at this game's store page, fetches the
// remote values once, and compares the published minimum and target versions
// with the application's: older than the minimum shows the popup with Update
// only; older than the target only, the popup with Update and Cancel.
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Routine.h"

class TesselPopupForceUpdate;

class CorePopupForceUpdate : public engine::Component {
public:
    // The start-up hook: attach the check when the SDK reports its start-up complete.
    static void Init();
    static void OnInitComplete(const void* sender, const struct TEventArgs& args);

    // 1 when v1 is newer than v2, -1 when older or unreadable, 0 when they
    // agree on their common leading pieces ("1.2" against "1.2.7").
    static int CompareVersion(const std::string& v1, const std::string& v2);

    // This game's page in the store: <store web host>/store/apps/details?id=<identifier>.
    static std::string StorePage(const std::string& storeWebHost, const std::string& identifier);

    void OnFetchComplete();
    // The popup this check opened, if any.
    TesselPopupForceUpdate* Popup() const { return _popup.Get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine LoadResources();
    engine::Handle<TesselPopupForceUpdate> _popup;
};
