// The stand-ins that answer while no outside service is installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/AdNetwork.h"

namespace {
// Takes its handler back from the current network when it goes, as the ad
// adapters do when their scene is torn down.
struct Subscriber {
    engine::AdNetwork::AdEvent::Token token =
        engine::AdNetwork::Current().RewardedLoaded.Subscribe([](const engine::AdEventInfo&) {});
    ~Subscriber() { engine::AdNetwork::Current().RewardedLoaded.Unsubscribe(token); }
};
}  // namespace

// Something of static lifetime made before the absent network was first
// reached goes after it at exit, and must still find it whole.
TEST(OutsideServicesDeathTest, AbsentNetworkOutlivesWhatUnsubscribesAtExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static std::unique_ptr<Subscriber> holder;
            holder = std::make_unique<Subscriber>();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
