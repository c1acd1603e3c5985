// The ad network adapter over a network that records its calls, and the
// stand-by adapter.
#include <gtest/gtest.h>

#include "RecordingAdNetwork.h"
#include "platform/Log.h"
#include "sdk/ads/AdsServices.h"
#include "sdk/ads/ApplovinMaxAds.h"
#include "sdk/ads/DummyAds.h"

using namespace TSDK;

namespace {

// The resource name matches nothing, so the record starts from its built-in defaults and `text`
// then overwrites them. A key missing from `text` reads as zero or unset, not as its default.
std::unique_ptr<MaxConfigureData> Settings(const std::string& text) {
    auto data = std::make_unique<MaxConfigureData>("no_such_settings_resource");
    data->BindText(text, "max_conf");
    return data;
}

const char* kUnits = R"({"SDKKey": "k-e-y", "BannerAdUnitId": "B", "InterstitialAdUnitId": "I",
                         "RewardedAdUnitId": "R", "UseBanner": true, "BannerPosition": 1})";

// Started as the ads manager starts it.
void Start(ApplovinMaxAds& ads) {
    // Init has to come first: until then UseBanner() answers false, and the banner would be
    // skipped even with "UseBanner" set to true.
    ads.Init();
    if (ads.UseBanner()) ads.InitBanner();
    ads.InitInterstitial();
    ads.InitRewardedVideo();
}

}  // namespace

TEST(ApplovinMaxAds, StartsFromItsSettingsInOrder) {
    RecordingAdNetwork network;
    ApplovinMaxAds ads(network, Settings(kUnits));
    EXPECT_FALSE(ads.UseBanner());  // before Init
    Start(ads);
    EXPECT_TRUE(ads.UseBanner());
    // The whole list is compared, so an extra call or a changed order fails as well. The key and
    // Initialize come before anything that names an ad unit.
    EXPECT_EQ(network.calls,
              (std::vector<std::string>{"SetSdkKey", "Initialize", "CreateBanner B bottom", "SetBannerWidth B 320",
                                        "SetBannerBackgroundColor B clear", "ShowBanner B", "LoadInterstitial I",
                                        "LoadRewardedAd R"}));
    // One handler on each of the network's twelve events; subscribing twice anywhere would give
    // more.
    EXPECT_EQ(network.Subscribers(), 12u);
    EXPECT_FALSE(engine::Log::Contains("k-e-y"));
    // Destroying the adapter must remove its handlers, because the network lives longer and could
    // otherwise call into an adapter that is gone.
    ads.OnDestroy();
    EXPECT_EQ(network.Subscribers(), 0u);
}

TEST(ApplovinMaxAds, BannerPositionDecidesWhereItIsMade) {
    struct Case {
        const char* settings;
        std::vector<std::string> banner;
    };
    // The first case gives neither unit nor position. The missing position reads as the top, and
    // the empty unit leaves two spaces, as in "CreateBanner  top".
    const Case cases[] = {
        {R"({"UseBanner": true})", {"CreateBanner  top", "SetBannerWidth  320", "SetBannerBackgroundColor  clear",
                                    "ShowBanner "}},
        // Any other position makes no banner; the rest still runs.
        {R"({"UseBanner": true, "BannerPosition": 7, "BannerAdUnitId": "B"})",
         {"SetBannerWidth B 320", "SetBannerBackgroundColor B clear", "ShowBanner B"}},
    };
    for (const Case& c : cases) {
        RecordingAdNetwork network;
        ApplovinMaxAds ads(network, Settings(c.settings));
        ads.Init();
        // Drops what Init recorded, so only the calls of InitBanner are compared.
        network.calls.clear();
        ads.InitBanner();
        EXPECT_EQ(network.calls, c.banner) << c.settings;
        // The load failure handler is added once, even when the position made no banner.
        EXPECT_EQ(network.BannerLoadFailed.Count(), 1u);
    }
    // No "UseBanner": the manager never makes the banner.
    RecordingAdNetwork network;
    // The position alone is not enough: a missing "UseBanner" reads as false, although the
    // built-in default is true.
    ApplovinMaxAds ads(network, Settings(R"({"BannerPosition": 1})"));
    ads.Init();
    EXPECT_FALSE(ads.UseBanner());
}

TEST(ApplovinMaxAds, EachNetworkEventLogsItsLineRetriesOrReachesTheManager) {
    RecordingAdNetwork network;
    ApplovinMaxAds ads(network, Settings(kUnits));
    Start(ads);
    std::vector<std::string> raised;
    // The slots are static and shared by the whole process, and these lambdas hold a reference to
    // the local `raised`. They must be emptied before this test ends.
    AdsServices::OnInterstitialAdOpenEvent = [&] { raised.push_back("InterstitialOpen"); };
    AdsServices::OnInterstitialAdCloseEvent = [&] { raised.push_back("InterstitialClose"); };
    AdsServices::OnInterstitialAdReadyEvent = [&] { raised.push_back("InterstitialReady"); };
    AdsServices::OnRewardedAdOpenEvent = [&] { raised.push_back("RewardedOpen"); };
    AdsServices::OnRewardedAdCloseEvent = [&] { raised.push_back("RewardedClose"); };
    AdsServices::OnRewardedAdReadyEvent = [&] { raised.push_back("RewardedReady"); };
    AdsServices::OnRewardedAdLoadFailedEvent = [&] { raised.push_back("RewardedLoadFailed"); };
    AdsServices::OnRewardedAdRewardedEvent = [&] { raised.push_back("Rewarded"); };
    struct Case {
        engine::AdNetwork::AdEvent* event;
        const char* line;  // empty: none
        std::vector<std::string> calls;
        std::vector<std::string> raised;
    };
    // Each row gives the event, its log line, the calls it causes on the network and the slots it
    // runs. Interstitial failures and closes load again directly. A failed rewarded load is only
    // passed on, so the reload is left to whoever fills the slot. A failed banner is created
    // again, but with no new ShowBanner.
    const std::vector<Case> cases = {
        {&network.BannerLoadFailed, "", {"CreateBanner B bottom", "SetBannerWidth B 320", "SetBannerBackgroundColor B clear"}, {}},
        {&network.InterstitialDisplayed, "[MAX] OnInterstitialAdOpenEvent", {}, {"InterstitialOpen"}},
        {&network.InterstitialLoaded, "[MAX] OnInterstitialAdReadyEvent", {}, {"InterstitialReady"}},
        {&network.InterstitialLoadFailed, "[MAX] OnInterstitialFailedEvent", {"LoadInterstitial I"}, {}},
        {&network.InterstitialDisplayFailed, "[MAX] OnInterstitialFailedToDisplayEvent", {"LoadInterstitial I"}, {}},
        {&network.InterstitialHidden, "[MAX] OnInterstitialAdCloseEvent", {"LoadInterstitial I"}, {"InterstitialClose"}},
        {&network.RewardedDisplayed, "[MAX] OnRewardedAdOpenEvent", {}, {"RewardedOpen"}},
        {&network.RewardedHidden, "[MAX] OnRewardedAdCloseEvent", {}, {"RewardedClose"}},
        {&network.RewardedLoadFailed, "[MAX] OnRewardedAdLoadFailedEvent", {}, {"RewardedLoadFailed"}},
        {&network.RewardedLoaded, "[MAX] OnRewardedAdReadyEvent", {}, {"RewardedReady"}},
        {&network.RewardedDisplayFailed, "[MAX] OnRewardedAdFailedToDisplayEvent", {"LoadRewardedAd R"}, {}},
        {&network.RewardedReceivedReward, "[MAX] OnRewardedAdRewardedEvent", {}, {"Rewarded"}},
    };
    for (const Case& c : cases) {
        // All three records are emptied for each row, so a row sees only the effects of its own
        // event.
        network.calls.clear();
        raised.clear();
        engine::Log::Clear();
        c.event->Raise(engine::AdEventInfo{"unit", "reason", "Coins", 5});
        const auto entries = engine::Log::Entries();
        std::vector<std::string> lines;
        for (const auto& e : entries) lines.push_back(e.text);
        // The banner row expects silence. The message after EXPECT_TRUE is evaluated only on
        // failure, so front() is not called on an empty list.
        if (std::string(c.line).empty()) {
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            // ASSERT stops the test here, since the front() calls below need at least one line.
            ASSERT_FALSE(lines.empty()) << c.line;
            // Only the first line is compared because a retry may log more after it, as the
            // rewarded display failure does.
            EXPECT_EQ(lines.front(), c.line);
            EXPECT_EQ(entries.front().level, engine::LogLevel::Info);
        }
        EXPECT_EQ(network.calls, c.calls) << c.line;
        EXPECT_EQ(raised, c.raised) << c.line;
    }
    // A rewarded display failure asks again through LoadRewardedVideo, with its line.
    engine::Log::Clear();
    network.RewardedDisplayFailed.Raise({});
    EXPECT_TRUE(engine::Log::Contains("[MAX] RewardedAd load"));
    // Removes the lambdas that refer to `raised`, and at the same time sets up the next check,
    // where a close finds no one listening.
    AdsServices::Clear();
    // Empty slots: the events still log and retry, and nothing breaks.
    network.calls.clear();
    network.InterstitialHidden.Raise({});
    EXPECT_EQ(network.calls, (std::vector<std::string>{"LoadInterstitial I"}));
}

// The adapter has no settings record and claims that the banner and both ad kinds are available,
// yet showing an ad never leads to a close. Code waiting for a close event would wait forever with
// it.
TEST(DummyAds, LogsEveryCallReadsReadyAndRaisesNothing) {
    DummyAds ads;
    EXPECT_EQ(ads.ConfigureData(), nullptr);
    EXPECT_TRUE(ads.UseBanner());
    EXPECT_TRUE(ads.IsInterstitialReady());
    EXPECT_TRUE(ads.IsRewardedVideoReady());
    int raised = 0;
    AdsServices::OnInterstitialAdCloseEvent = [&] { ++raised; };
    AdsServices::OnRewardedAdCloseEvent = [&] { ++raised; };
    // Cleared after the questions above, so the comparison below starts at Init.
    engine::Log::Clear();
    ads.Init();
    ads.InitBanner();
    ads.ShowBanner();
    ads.HideBanner();
    ads.InitInterstitial();
    ads.LoadInterstitial();
    ads.ShowInterstitial();
    ads.InitRewardedVideo();
    ads.LoadRewardedVideo();
    ads.ShowRewardedVideo();
    ads.OnPause(true);
    ads.OnDestroy();
    std::vector<std::string> lines;
    for (const auto& e : engine::Log::Entries()) lines.push_back(e.text);
    // Twelve calls give twelve lines in call order. OnPause leaves its argument out of the line.
    EXPECT_EQ(lines, (std::vector<std::string>{"[Dummy] Init", "[Dummy] Init Banner", "[Dummy] Show Banner",
                                               "[Dummy] Hide Banner", "[Dummy] Init Interstitial",
                                               "[Dummy] Load Interstitial", "[Dummy] Show Interstitial",
                                               "[Dummy] Init Rewarded Video", "[Dummy] Load Rewarded Video",
                                               "[Dummy] Show Rewarded Video", "[Dummy] OnPause", "[Dummy] OnDestroy"}));
    EXPECT_EQ(raised, 0);
    // The two slots refer to the local `raised`, so they are emptied before it goes.
    AdsServices::Clear();
}
