/*
 * Creates both views once in Start and hides them, then brings them in line with the ad services
 * after each frame's updates. Refresh pulls everything from SimServices and stores no ad state
 * here. Control flows back by one path, the close button, whose listener calls
 * SimServices::CloseAd.
 */
#include "platform/sim/TestAdViews.h"

#include <cstdio>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/sim/SimAdNetwork.h"
#include "platform/sim/SimServices.h"
#include "platform/sim/TestAdFace.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace engine {
namespace {

// Gives null when the root, the child or the component is missing, so a template lacking a part
// simply leaves that part undrawn.
template <class T>
T* At(GameObject* root, const char* path) {
    GameObject* o = root ? root->FindChild(path) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}

void SetText(GameObject* root, const char* path, const std::string& text) {
    if (auto* label = At<ui::Label>(root, path)) label->text = text;
}

}  // namespace

void TestAdViews::Start() {
    RegisterEngineComponents();
    GameObject* ad = Templates::Instantiate(GetScene(), "Views/TestAd");
    GameObject* banner = Templates::Instantiate(GetScene(), "Views/TestBanner");
    if (!ad || !banner) Log::Warning("Ads: the test ad views could not be made; test ads are not drawn");
    for (GameObject* o : {ad, banner}) {
        if (!o) continue;
        // The views are created only once, so they have to survive scene changes. They stay
        // inactive until Refresh finds something to show.
        GetScene().KeepOnSceneChange(*o);
        o->SetActive(false);
    }
    _ad = ad;
    _banner = banner;
    // The listener belongs to the button, which may outlive this component, so it looks both
    // objects up through handles at each click.
    engine::Handle<TestAdViews> self(this);
    if (auto* close = At<ui::Button>(ad, "Card/Close"))
        close->AddListener([self] {
            if (TestAdViews* views = self.Get())
                if (SimServices* s = views->services.Get()) s->CloseAd();
        });
}

void TestAdViews::Refresh() {
    SimServices* s = services.Get();
    if (!s) return;
    if (GameObject* ad = _ad.Get()) {
        const TestAdFace face = DescribeTestAd(s->network, s->mobileAds);
        // SetActive is called only on a change, not every frame.
        if (ad->ActiveSelf() != face.visible) ad->SetActive(face.visible);
        if (face.visible) {
            SetText(ad, "Card/Badge/Text", face.badge);
            SetText(ad, "Card/Title", face.title);
            SetText(ad, "Card/Countdown", face.countdown);
            SetText(ad, "Card/Close/Text", face.closeLabel);
            if (auto* close = At<ui::Button>(ad, "Card/Close")) close->interactable = face.closeEnabled;
            // The bar grows with progress: a track 400 wide at progress 0.4 gives a fill of 160.
            if (auto* fill = At<ui::RectTransform>(ad, "Card/Track/Fill"))
                if (auto* track = At<ui::RectTransform>(ad, "Card/Track"))
                    fill->sizeDelta = {track->sizeDelta.x * face.progress, 0.0f};
        }
    }
    if (GameObject* banner = _banner.Get()) {
        // Without a network the state is an empty optional, which hides the strip just as an
        // unloaded banner does.
        const auto& state = s->network ? s->network->Banner() : std::optional<SimBanner>{};
        const bool shown = state && state->visible && state->loaded;
        if (banner->ActiveSelf() != shown) banner->SetActive(shown);
        if (shown) {
            const CanvasRect r = BannerCanvasRect(state->anchor, state->widthPoints);
            if (auto* strip = At<ui::RectTransform>(banner, "Strip")) {
                const bool top = state->anchor == BannerAnchor::TopCenter;
                // Anchors and pivot share one point, the middle of the top edge (y 0) or of the
                // bottom edge (y 1), so a zero offset lays the strip flush against that edge.
                strip->anchorMin = strip->anchorMax = strip->pivot = {0.5f, top ? 0.0f : 1.0f};
                strip->anchoredPosition = {0.0f, 0.0f};
                strip->sizeDelta = {r.width, r.height};
            }
            // A width of exactly 320 points still gets the small label.
            const bool wide = state->widthPoints > 320.0f;
            SetText(banner, "Strip/Text", wide ? "Test banner 728 x 90" : "Test banner 320 x 50");
        }
    }
}

}  // namespace engine
