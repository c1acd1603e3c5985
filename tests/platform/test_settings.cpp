#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Log.h"
#include "platform/Settings.h"
#include "support/TempDir.h"

using engine::Settings;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(Settings, ValuesSurviveARestartOfTheStore) {
    TempDir dir;
    {
        Settings s(dir / "prefs.json");
        s.SetInt("UnlockLevel3", 2);
        s.SetFloat("volume", 0.25f);
        s.SetString("name", "w\"orm\n");
        s.SetInt("gone", 1);
        s.DeleteKey("gone");
    }
    Settings again(dir / "prefs.json");
    EXPECT_EQ(again.GetInt("UnlockLevel3"), 2);
    EXPECT_FLOAT_EQ(again.GetFloat("volume"), 0.25f);
    EXPECT_EQ(again.GetString("name"), "w\"orm\n");
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_EQ(again.GetInt("missing", 7), 7);
    // A key read as another type answers the fallback instead of a converted value.
    EXPECT_EQ(again.GetInt("name", -1), -1);
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.tmp"));
}

TEST(Settings, AProcessKilledBeforeTheRenameLeavesThePreviousFileIntact) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    {
        Settings s(file);
        s.SetInt("FirstPlay", 1);
    }
    const std::string before = ReadFile(file);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Settings::hookBeforeRename = [] { _exit(0); };  // dies with the new text written aside
        Settings s(file);
        s.SetInt("FirstPlay", 99);
        s.Flush();
        _exit(3);  // not reached when the hook runs
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the write never reached the rename";

    EXPECT_EQ(ReadFile(file), before);
    Settings after(file);
    EXPECT_EQ(after.GetInt("FirstPlay"), 1);
}

TEST(Settings, AnUnreadableFileStartsEmptyAndIsKeptAside) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    for (const char* bad : {"{not json", "[1,2]", R"({"k": 5})", R"({"k": {"type": "int", "value": "x"}})"}) {
        SCOPED_TRACE(bad);
        std::filesystem::remove_all(dir.Path());
        WriteFile(file, bad);
        engine::Log::Clear();
        Settings s(file);
        EXPECT_FALSE(s.HasKey("k"));
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "unreadable"));
        EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt"), bad);
        s.SetInt("k", 1);  // a new file; the bad one is never overwritten
        s.Flush();
        EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt"), bad);
        EXPECT_EQ(Settings(file).GetInt("k"), 1);
    }
}

TEST(Settings, CurrentStoreFallsBackToMemoryAndCanBeInstalled) {
    TempDir dir;
    Settings store(dir / "p.json");
    Settings::SetCurrent(&store);
    Settings::Current().SetInt("x", 4);
    EXPECT_EQ(store.GetInt("x"), 4);
    Settings::SetCurrent(nullptr);
    EXPECT_EQ(Settings::Current().GetInt("x", -1), -1);
    EXPECT_TRUE(Settings::Current().File().empty());
}
