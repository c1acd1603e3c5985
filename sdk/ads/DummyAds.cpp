/*
 * Backs each operation of the adapter with one fixed log line, all of them going through a single
 * helper. No state is kept between calls, so they may come in any order.
 */
#include "sdk/ads/DummyAds.h"

#include "platform/Log.h"

namespace TSDK {
namespace {
void Line(const char* text) { engine::Log::Info(std::string("[Dummy] ") + text); }
}  // namespace

void DummyAds::Init() { Line("Init"); }
void DummyAds::InitBanner() { Line("Init Banner"); }
void DummyAds::ShowBanner() { Line("Show Banner"); }
void DummyAds::HideBanner() { Line("Hide Banner"); }
void DummyAds::InitInterstitial() { Line("Init Interstitial"); }
void DummyAds::LoadInterstitial() { Line("Load Interstitial"); }
void DummyAds::ShowInterstitial() { Line("Show Interstitial"); }
void DummyAds::InitRewardedVideo() { Line("Init Rewarded Video"); }
void DummyAds::LoadRewardedVideo() { Line("Load Rewarded Video"); }
void DummyAds::ShowRewardedVideo() { Line("Show Rewarded Video"); }
// The flag is left out of the line, so pausing and resuming log the same text.
void DummyAds::OnPause(bool) { Line("OnPause"); }
void DummyAds::OnDestroy() { Line("OnDestroy"); }

}  // namespace TSDK
