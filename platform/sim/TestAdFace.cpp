/*
 * Reads the current state of the two services and turns it into display text, keeping nothing
 * between calls. A network ad hides an app-open ad when both are showing.
 */
#include "platform/sim/TestAdFace.h"

#include <cmath>

#include "platform/sim/SimAdNetwork.h"
#include "platform/sim/SimMobileAds.h"

namespace engine {
namespace {
// Rounds up, so 2.1 seconds left reads "3 s" and zero appears only at the end; the small
// subtraction stops a rounding error just above 3 from reading "4 s".
std::string Seconds(double remaining) { return std::to_string(int(std::ceil(remaining - 1e-9))) + " s"; }
}  // namespace

TestAdFace DescribeTestAd(const SimAdNetwork* network, const SimMobileAds* mobileAds) {
    TestAdFace face;
    if (network && network->Showing()) {
        const SimShownAd& ad = *network->Showing();
        const bool rewarded = ad.kind == SimAdKind::Rewarded;
        const bool over = ad.Remaining() <= 0.0;
        face.visible = true;
        face.badge = "TEST AD";
        face.title = rewarded ? "Test rewarded video" : "Test interstitial";
        // 2 of 5 seconds gives 0.4. An ad without length counts as complete, which also avoids
        // dividing by zero.
        face.progress = ad.length > 0.0 ? float(std::min(1.0, ad.elapsed / ad.length)) : 1.0f;
        if (rewarded) {
            face.countdown = ad.rewardGranted ? "Reward earned" : "Reward in " + Seconds(ad.Remaining());
            face.closeLabel = ad.rewardGranted ? "Close" : "Close (no reward)";
        } else {
            face.countdown = over ? "" : "Ad ends in " + Seconds(ad.Remaining());
            face.closeLabel = over ? "Close" : "Close in " + Seconds(ad.Remaining());
        }
        face.closeEnabled = ad.Closable();
        return face;
    }
    if (mobileAds && mobileAds->ShowingAppOpenAd()) {
        face.visible = true;
        face.badge = "TEST AD";
        face.title = "Test app-open ad";
        face.closeLabel = "Close";
        face.closeEnabled = true;
        face.progress = 1.0f;
    }
    return face;
}

}  // namespace engine
