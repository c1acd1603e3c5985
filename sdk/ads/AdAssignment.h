#pragma once
// The game-side entry to the ads that also pauses the game while an ad is on
// screen: a request remembers the time scale, sets it to 0 and pauses all
// game audio; both of its callbacks put the time scale back and lift the
// pause before the caller's own callback runs. (The test ads themselves run
// in real time.) A persistent singleton, like the manager; it shows the
// banner when it first becomes active.
#include <functional>
#include <string>

#include "sdk/ads/PersistentSingleton.h"

class AdAssignment : public TSDK::PersistentSingleton<AdAssignment> {
public:
    static constexpr const char* TypeName = "AdAssignment";

    void Init();
    void ShowBanner();
    void HideBanner();
    // Difficulty Normal.
    void ShowInterstitial(const std::string& where, int level);
    // Difficulty Hard.
    void ShowRewardedVideo(std::function<void()> onComplete, std::function<void()> onFail, const std::string& where,
                           int level);
    void LoadRewardedVideo() {}
    // Where a stored consent would reach the ad network; nothing yet.
    void SetConsent(bool) {}

protected:
    void Awake() override { Register(); }
    void Start() override;
};
