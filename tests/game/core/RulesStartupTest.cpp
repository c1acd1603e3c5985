// The rule engine's creation step: it becomes Instance and unlocks level 0 on
// the very first start only.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The unlock is one save: a start killed at any save leaves both keys or
// neither, and the next start completes it.
TEST_F(RulesStartup, TheFirstRunUnlockIsOneSaveThatAKillCannotSplit) {
    const auto file = dir / "settings.json";
    for (int killAt : {1, 2}) {
        SCOPED_TRACE(killAt);
        std::filesystem::remove(file);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int saves = 0;
            engine::Settings::hookBeforeRename = [&] {
                if (++saves == killAt) _exit(0);
            };
            {
                engine::Settings store(file);
                engine::Settings::SetCurrent(&store);
                TUVRules rules;
                rules.Awake();
                store.Flush();  // the end of the first frame
            }
            _exit(10 + saves);  // lived through every save
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), killAt == 1 ? 0 : 11) << "the unlock took more than one save";
        {
            engine::Settings left(file);
            EXPECT_EQ(left.GetInt("FirstPlay"), left.GetInt("UnlockLevel0"));
        }
        engine::Settings store(file);
        engine::Settings::SetCurrent(&store);
        TUVRules rules;
        rules.Awake();
        EXPECT_EQ(store.GetInt("FirstPlay"), 1);
        EXPECT_EQ(store.GetInt("UnlockLevel0"), 1);
        engine::Settings::SetCurrent(nullptr);
    }
}

}  // namespace
