/*
 * Drives both ad services from the frame loop, treating a network ad as in front of an app-open
 * one when closing.
 */
#include "platform/sim/SimServices.h"

#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/sim/SimAdNetwork.h"
#include "platform/sim/SimMobileAds.h"

namespace engine {

bool SimServices::AdOnScreen() const {
    return (network && network->Showing()) || (mobileAds && mobileAds->ShowingAppOpenAd());
}

bool SimServices::CloseAd() {
    if (network && network->Showing()) return network->Close();
    return mobileAds && mobileAds->Close();
}

void SimServices::Update() {
    // Keys act before time advances, so a press meets the ad as the last frame left it.
    for (Key key : Input::CapturedKeyDowns())
        if (key == Key::Escape || key == Key::Enter || key == Key::Space) CloseAd();
    const double delta = GetTime().UnscaledDeltaTime();
    if (network) network->Advance(delta);
    if (mobileAds) mobileAds->Advance(delta);
    Input::SetKeysCaptured(AdOnScreen());
}

// Update stops running once disabled, so without this an open ad would keep the keyboard captured.
void SimServices::OnDisable() { Input::SetKeysCaptured(false); }

void SimServices::OnApplicationFocus(bool hasFocus) {
    if (mobileAds) mobileAds->ApplicationFocus(hasFocus);
}

void SimServices::OnApplicationPause(bool paused) {
    if (mobileAds) mobileAds->ApplicationPause(paused);
}

}  // namespace engine
