#pragma once
// What the full-screen test advertisement on screen says, as plain text for
// whatever draws it over the game: always the "TEST AD" badge, the kind of
// ad, its countdown, and the close button's label and whether it works.
#include <string>

namespace engine {

class SimAdNetwork;
class SimMobileAds;

struct TestAdFace {
    bool visible = false;
    std::string badge;       // "TEST AD"
    std::string title;       // "Test interstitial", "Test rewarded video", "Test app-open ad"
    std::string countdown;   // "Reward in 3 s", "Ad ends in 3 s", "Reward earned", or empty
    std::string closeLabel;  // "Close", "Close (no reward)", "Close in 3 s"
    bool closeEnabled = false;
    float progress = 0.0f;   // of the countdown, 0 to 1
    bool operator==(const TestAdFace&) const = default;
};

// The face of the ad the network shows, else of the app-open ad, else an
// invisible face. Either service may be null.
TestAdFace DescribeTestAd(const SimAdNetwork* network, const SimMobileAds* mobileAds);

}  // namespace engine
