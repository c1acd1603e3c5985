/*
 * Decides after a remote fetch whether to open the update popup. Init hooks the SDK's start-up,
 * which attaches the component; Awake fills in the store address, Start subscribes to the fetch
 * and begins it, and the fetch's end starts a routine that compares versions, loads the popup's
 * template and shows it. The routine waits across frames, so whatever it shares with the load
 * callback is held by shared pointers.
 */
#include "sdk/config/CorePopupForceUpdate.h"

#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "sdk/config/ConfigText.h"
#include "sdk/config/FirebaseRemoteConfig.h"
#include "sdk/config/ForceUpdateConfig.h"
#include "sdk/config/TesselPopupForceUpdate.h"
#include "sdk/config/TesselSettings.h"
#include "sdk/core/TesselMain.h"

namespace {
// The list starts with one piece, so empty text gives one empty piece and "1..2" an empty middle
// one; CompareVersion finds such pieces unreadable.
std::vector<std::string> SplitAtDots(const std::string& text) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == '.')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

std::string PercentEncode(const std::string& text) {
    std::string out;
    // The unsigned type keeps bytes above 127 from turning negative, which std::isalnum and the
    // table lookups below could not take. A space, 0x20, becomes "%20".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '~')
            out += char(c);
        else {
            static const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
}  // namespace

void CorePopupForceUpdate::Init() { TesselMain::OnInitComplete.Add(&CorePopupForceUpdate::OnInitComplete); }

void CorePopupForceUpdate::OnInitComplete(const void*, const TEventArgs&) {
    if (TesselMain* main = TesselMain::Instance()) main->AddIfNotExist<CorePopupForceUpdate>();
}

// Pieces compare as numbers, not as text: "1.10" against "1.9" gives 1 because 10 > 9. Reading
// stops at the first difference, so later pieces are not checked. An empty version is unreadable
// and gives -1, which keeps the popup closed when no minimum or target is published.
int CorePopupForceUpdate::CompareVersion(const std::string& v1, const std::string& v2) {
    const std::vector<std::string> a = SplitAtDots(v1), b = SplitAtDots(v2);
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int x = 0, y = 0;
        if (!config_text::ParseInt32(a[i], x) || !config_text::ParseInt32(b[i], y)) return -1;
        if (x != y) return x > y ? 1 : -1;
    }
    return 0;
}

std::string CorePopupForceUpdate::StorePage(const std::string& storeWebHost, const std::string& identifier) {
    std::string host = storeWebHost;
    while (!host.empty() && host.back() == '/') host.pop_back();
    // A host that already names its scheme keeps it; only a bare one gets https.
    if (host.find("://") == std::string::npos) host = "https://" + host;
    return host + "/store/apps/details?id=" + PercentEncode(identifier);
}

void CorePopupForceUpdate::Awake() {
    TesselConfig::Instance<ForceUpdateConfig>()->f_core_popupUpdate_url_store_android =
        StorePage(TesselSettings::Current().storeWebHost, engine::Application::Identifier());
}

void CorePopupForceUpdate::Start() {
    // The subscription stays in the remote-config object's list and may outlast this component, so
    // it holds a handle and checks it instead of keeping a bare pointer.
    engine::Handle<CorePopupForceUpdate> self(this);
    FirebaseRemoteConfig::Instance().OnFetchComplete.push_back([self] {
        if (CorePopupForceUpdate* check = self.Get()) check->OnFetchComplete();
    });
    FirebaseRemoteConfig::Instance().fetch([](bool) {});
}

void CorePopupForceUpdate::OnFetchComplete() { StartRoutine(LoadResources()); }

engine::Routine CorePopupForceUpdate::LoadResources() {
    const FirebaseRemoteConfig& remote = FirebaseRemoteConfig::Instance();
    const std::string& version = engine::Application::Version();
    const int minimum = CompareVersion(remote.MinVersion(), version);
    const int target = CompareVersion(remote.TargetVersion(), version);
    // A player who is up to date leaves here, before any template is loaded.
    if (minimum <= 0 && target <= 0) co_return;

    // The callback owns a share of both, so a load that ends after this routine is gone still
    // writes to live memory.
    auto loaded = std::make_shared<std::optional<nlohmann::json>>();
    auto done = std::make_shared<bool>(false);
    engine::Resources::LoadJsonAsync(TesselPopupForceUpdate::TemplateName, engine::Handle<engine::Component>(this),
                                     [loaded, done](const nlohmann::json* tree) {
                                         if (tree) *loaded = *tree;
                                         *done = true;
                                     });
    while (!*done) co_await engine::NextFrame{};
    if (!*loaded) co_return;  // the loader has named the problem
    engine::GameObject* copy = engine::Templates::Instantiate(GetScene(), **loaded, TesselPopupForceUpdate::TemplateName);
    TesselPopupForceUpdate* popup = copy ? copy->GetComponent<TesselPopupForceUpdate>() : nullptr;
    if (!popup) {
        engine::Log::Error(std::string("CorePopupForceUpdate: \"") + TesselPopupForceUpdate::TemplateName +
                           "\" has no TesselPopupForceUpdate at its root");
        co_return;
    }
    _popup = engine::Handle<TesselPopupForceUpdate>(popup);
    // The minimum is tested first: a version older than both gets the popup without Cancel.
    if (minimum > 0)
        popup->ShowOkOnly();
    else
        popup->ShowOkCancel();
    popup->UpdateUI();
}
