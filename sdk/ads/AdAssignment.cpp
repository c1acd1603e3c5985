/*
 * Passes banner, interstitial and rewarded-video requests to the scene's ads manager. The two full
 * ads go out with callbacks that carry the saved time scale and undo the pause, so the game stays
 * frozen until the manager calls one of them.
 */
#include "sdk/ads/AdAssignment.h"

#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "sdk/ads/AdsManager.h"

using TSDK::Ads::AdsManager;

void AdAssignment::Start() {
    if (engine::Settings::Current().HasKey("gdpr")) {
        const int gdpr = engine::Settings::Current().GetInt("gdpr", -1);
        (void)gdpr;  // consent is not passed on yet (SetConsent)
    }
    ShowBanner();
}

void AdAssignment::Init() { engine::Log::Info("Init AdsManager"); }

void AdAssignment::ShowBanner() {
    AdsManager::Instance(GetScene()).ShowBanner();
    engine::Log::Info("Show banner");
}

void AdAssignment::HideBanner() {
    engine::Log::Info("Hide banner");
    AdsManager::Instance(GetScene()).HideBanner();
}

void AdAssignment::ShowInterstitial(const std::string& where, int level) {
    engine::Log::Info("Show interstitial");
    engine::Scene* scene = &GetScene();
    // Read before the scale is set to 0, so a game running at 0.5 returns to 0.5 rather than
    // staying stopped.
    const float timeScale = scene->GetTime().TimeScale();
    scene->GetAudio().SetPaused(true);
    scene->GetTime().SetTimeScale(0.0f);
    // Captures by value because the callbacks can run after this function has returned. Both
    // outcomes get the same one.
    auto resume = [scene, timeScale] {
        scene->GetTime().SetTimeScale(timeScale);
        scene->GetAudio().SetPaused(false);
    };
    AdsManager::Instance(*scene).ShowInterstitialAd(resume, resume, level, TSDK::LevelDifficulty::Normal, where);
}

void AdAssignment::ShowRewardedVideo(std::function<void()> onComplete, std::function<void()> onFail,
                                     const std::string& where, int level) {
    engine::Log::Info("Show rewardedVideo");
    engine::Scene* scene = &GetScene();
    const float timeScale = scene->GetTime().TimeScale();
    scene->GetTime().SetTimeScale(0.0f);
    scene->GetAudio().SetPaused(true);
    // Wraps a caller's callback, which may be empty, with the resume steps. Time and audio are
    // restored first, so a time scale set by the callback is not overwritten.
    auto then = [scene, timeScale](std::function<void()> next) {
        return [scene, timeScale, next = std::move(next)] {
            scene->GetTime().SetTimeScale(timeScale);
            scene->GetAudio().SetPaused(false);
            if (next) next();
        };
    };
    AdsManager::Instance(*scene).ShowRewardedAd(then(std::move(onComplete)), then(std::move(onFail)), level,
                                                TSDK::LevelDifficulty::Hard, where);
}
