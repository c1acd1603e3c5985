// The rule engine's creation step: it becomes Instance and unlocks level 0 on
// the very first start only.
#include <gtest/gtest.h>

#include "game/core/TUVRules.h"
#include "platform/Settings.h"
#include "support/TempDir.h"

namespace {

class RulesStartup : public testing::Test {
protected:
    void TearDown() override { engine::Settings::SetCurrent(nullptr); }
    testing_support::TempDir dir;
};

TEST_F(RulesStartup, FirstStartUnlocksLevelZeroOnce) {
    {
        engine::Settings store(dir / "settings.json");
        engine::Settings::SetCurrent(&store);
        TUVRules rules;
        rules.Awake();
        EXPECT_EQ(TUVRules::Instance, &rules);
        EXPECT_EQ(store.GetInt("FirstPlay"), 1);
        EXPECT_EQ(store.GetInt("UnlockLevel0"), 1);

        store.SetInt("UnlockLevel0", 2);  // the player completes level 0
    }
    EXPECT_EQ(TUVRules::Instance, nullptr);

    // The next start reads the same file and changes nothing.
    engine::Settings store(dir / "settings.json");
    engine::Settings::SetCurrent(&store);
    TUVRules rules;
    rules.Awake();
    EXPECT_EQ(TUVRules::Instance, &rules);
    EXPECT_EQ(store.GetInt("FirstPlay"), 1);
    EXPECT_EQ(store.GetInt("UnlockLevel0"), 2);
}

TEST_F(RulesStartup, LaterStartWritesNothing) {
    for (int firstPlay : {1, 2, -1}) {
        SCOPED_TRACE(firstPlay);
        engine::Settings store(dir / ("settings" + std::to_string(firstPlay) + ".json"));
        store.SetInt("FirstPlay", firstPlay);
        engine::Settings::SetCurrent(&store);
        TUVRules rules;
        rules.Awake();
        EXPECT_EQ(store.GetInt("FirstPlay"), firstPlay);
        EXPECT_FALSE(store.HasKey("UnlockLevel0"));
    }
}

}  // namespace
