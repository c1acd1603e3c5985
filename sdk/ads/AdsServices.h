#pragma once
// Between the ad network adapter and the ads manager: eight event slots,
// each one callback the manager assigns (replacing what was there) and the
// adapter raises (nothing happens while a slot is empty), and the standard
// placement names for the `where` of an ad request.
#include <functional>

namespace TSDK {

struct AdsServices {
    static inline std::function<void()> OnInterstitialAdOpenEvent;
    static inline std::function<void()> OnInterstitialAdCloseEvent;
    static inline std::function<void()> OnInterstitialAdReadyEvent;
    static inline std::function<void()> OnRewardedAdOpenEvent;
    static inline std::function<void()> OnRewardedAdCloseEvent;
    static inline std::function<void()> OnRewardedAdReadyEvent;
    static inline std::function<void()> OnRewardedAdLoadFailedEvent;
    static inline std::function<void()> OnRewardedAdRewardedEvent;

    // Invokes the slot when it holds a callback.
    static void Raise(const std::function<void()>& slot) {
        if (slot) slot();
    }
    // Empties every slot.
    static void Clear();

    static constexpr const char* AdWhereHome = "home";
    static constexpr const char* AdWhereMenu = "menu";
    static constexpr const char* AdWhereShop = "shop";
    static constexpr const char* AdWhereGacha = "gacha";
    static constexpr const char* AdWhereGift = "gift";
    static constexpr const char* AdWhereDailyReward = "daily_reward";
    static constexpr const char* AdWhereLuckyWheel = "lucky_wheel";
    static constexpr const char* AdWhereInGame = "in_game";
    static constexpr const char* AdWhereEndGame = "end_game";
    static constexpr const char* AdWhereRevive = "revive";
};

}  // namespace TSDK
