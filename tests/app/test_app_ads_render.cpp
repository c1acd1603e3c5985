// The test ads drawn over the game, offscreen: the interstitial, the
// rewarded ad counting down, and the banner strip. With WRIGGLE_SHOTS set to
// a folder, the pictures are written there as PNG files too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cmath>

#include "app/play/Session.h"
#include "game/core/GameScene.h"
#include "platform/DrawList.h"
#include "platform/FrameDriver.h"
#include "platform/Scene.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sim/SimAdNetwork.h"
#include "platform/sim/SimServices.h"
#include "platform/sim/TestAdFace.h"
#include "platform/sim/TestAdViews.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/ads/AdsServices.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;  // half the canvas

bool Near(engine::sdl::Rgba p, int r, int g, int b) {
    return std::abs(p.r - r) <= 12 && std::abs(p.g - g) <= 12 && std::abs(p.b - b) <= 12;
}

// Draws the scene's next frame; the pixel at canvas point (x, y) of the 1080 x 1920 canvas.
class Picture {
public:
    explicit Picture(HeadlessGame& game, const char* name) : _out(kWidth, kHeight) {
        EXPECT_TRUE(_out.Ok());
        game.Scene().SetDrawBackend(&_out);
        game.Step();
        game.Scene().SetDrawBackend(nullptr);
        if (const char* folder = std::getenv("WRIGGLE_SHOTS")) {
            EXPECT_TRUE(_out.SavePng(std::filesystem::path(folder) / (std::string(name) + ".png")));
        }
    }
    engine::sdl::Rgba At(float x, float y) const { return _out.PixelAt(int(x / 2), int(y / 2)); }

private:
    engine::sdl::OffscreenRenderer _out;
};

}  // namespace

TEST(TestAdPictures, TheTestAdsAndTheBannerAreDrawnOverTheGame) {
    engine::SimAdSettings settings;
    settings.loadDelaySeconds = 0.5;
    settings.adSeconds = 5.0;
    engine::SimAdNetwork network(settings);
    engine::AdNetwork::SetCurrent(&network);
    {
        HeadlessGame game;
        ASSERT_TRUE(game.Ok());
        auto& services = game.Scene().CreateObject("Services").AddComponent<engine::SimServices>();
        services.network = &network;
        game.Scene().CreateObject("TestAdViews").AddComponent<engine::TestAdViews>().services = &services;
        ASSERT_TRUE(game.LoadLevel(3));
        auto* manager = TSDK::Ads::AdsManager::Registered();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(game.Driver().StepUntil([&] { return manager->IsRewardedAdReady(); }, 3.0));
        game.Driver().StepSeconds(wriggle_app::kCameraFitSeconds);

        {  // The banner strip at the bottom, 320 points wide.
            Picture banner(game, "test-banner");
            EXPECT_TRUE(Near(banner.At(70, 1785), 0x23, 0x39, 0x5b));
            EXPECT_FALSE(Near(banner.At(30, 1785), 0x23, 0x39, 0x5b));  // narrower than the screen
        }

        manager->ShowInterstitialAd(nullptr, nullptr, 3, TSDK::LevelDifficulty::Hard, "GamePlay");
        game.Step(30);
        {
            Picture inter(game, "test-interstitial");
            EXPECT_TRUE(Near(inter.At(140, 360), 0xe0, 0xa5, 0x26));  // the TEST AD badge
            EXPECT_TRUE(Near(inter.At(110, 1010), 0xf4, 0xf1, 0xe8));  // the card
            const auto dark = inter.At(20, 20);  // the backdrop over the game
            EXPECT_LT(dark.r + dark.g + dark.b, 140);
        }
        game.Driver().StepSeconds(5.0);
        ASSERT_TRUE(services.CloseAd());

        manager->ShowRewardedAd(nullptr, nullptr, 3, TSDK::LevelDifficulty::Hard, "GamePlay");
        game.Driver().StepSeconds(2.1);
        EXPECT_EQ(engine::DescribeTestAd(&network, nullptr).countdown, "Reward in 3 s");
        {
            Picture rewarded(game, "test-rewarded-countdown");
            EXPECT_TRUE(Near(rewarded.At(140, 360), 0xe0, 0xa5, 0x26));
            // The progress bar is filled to about two fifths.
            EXPECT_TRUE(Near(rewarded.At(160 + 760 * 0.3f, 1202), 0xe0, 0xa5, 0x26));
            EXPECT_FALSE(Near(rewarded.At(160 + 760 * 0.6f, 1202), 0xe0, 0xa5, 0x26));
        }
        services.CloseAd();
        game.Step(2);
    }
    engine::AdNetwork::SetCurrent(nullptr);
    TSDK::AdsServices::Clear();
}
