#include "platform/sim/SimServices.h"

#include "platform/Scene.h"
#include "platform/sim/SimAdNetwork.h"
#include "platform/sim/SimMobileAds.h"

namespace engine {

bool SimServices::AdOnScreen() const {
    return (network && network->Showing()) || (mobileAds && mobileAds->ShowingAppOpenAd());
}

void SimServices::Update() {
    const double delta = GetTime().UnscaledDeltaTime();
    if (network) network->Advance(delta);
    if (mobileAds) mobileAds->Advance(delta);
}

void SimServices::OnApplicationFocus(bool hasFocus) {
    if (mobileAds) mobileAds->ApplicationFocus(hasFocus);
}

void SimServices::OnApplicationPause(bool paused) {
    if (mobileAds) mobileAds->ApplicationPause(paused);
}

}  // namespace engine
