// The SDK's data store: its operations, its file across runs, unreadable
// files, and writers on several threads.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "SdkRun.h"
#include "support/TempDir.h"

using sdk_testing::SdkRun;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {
// Exercises the SDK's store of named values, which are kept in memory as JSON texts and written to
// Data.txt by SaveData. The tests go from the map operations to the file: its format, its reading
// by a later run, its replacement when unreadable, and its state under several writers or a sudden
// kill. A new run opened on the same folder stands for the next start of the program, so the file
// is what carries values between runs.
std::filesystem::path StoreFile(const TempDir& dir) { return dir / "data" / "Sdk" / "Data.txt"; }
}  // namespace

TEST(TData, OperationsOnTheMap) {
    TempDir dir;
    SdkRun run(dir.Path());
    TData& data = TData::Instance();

    EXPECT_EQ(data.GetOrDefault<int>("missing", 7), 7);
    // SaveText takes the JSON text itself, so the inner quotes belong to the value.
    data.SaveText("word", "\"apple\"");
    EXPECT_EQ(data.GetOrDefault<int>("word", 7), 7) << "a text does not read as a number";
    EXPECT_EQ(data.GetOrDefault<std::string>("word", ""), "apple");

    EXPECT_EQ(data.GetOrSet<int>("count", 3), 3);
    EXPECT_EQ(data.GetText("count"), "3");
    EXPECT_EQ(data.GetOrSet<int>("count", 9), 3) << "a present value is kept";

    data.ComputeIfPresent<int>("count", [](const int& v) { return v * 10; });
    data.ComputeIfPresent<int>("absent", [](const int& v) { return v + 1; });
    EXPECT_EQ(data.GetOrDefault<int>("count", 0), 30);
    EXPECT_FALSE(data.HasKey("absent"));

    data.ComputeIfAbsent<int>("count", [] { return -1; });
    data.ComputeIfAbsent<int>("fresh", [] { return 5; });
    EXPECT_EQ(data.GetOrDefault<int>("count", 0), 30);
    EXPECT_EQ(data.GetOrDefault<int>("fresh", 0), 5);

    std::vector<bool> seen;
    // For a missing key Compute passes false and the given default: new becomes 100 + 1 = 101,
    // while fresh goes from 5 to 6 and ignores the 100.
    auto bump = [&](bool present, const int& v) {
        seen.push_back(present);
        return v + 1;
    };
    data.Compute<int>("fresh", bump, 100);
    data.Compute<int>("new", bump, 100);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(data.GetOrDefault<int>("fresh", 0), 6);
    EXPECT_EQ(data.GetOrDefault<int>("new", 0), 101);

    data.Save<std::string>("quote", "say \"hi\"");
    data.Save("flag", true);
    data.Save<long long>("big", 1766600000123LL);
    EXPECT_EQ(data.GetText("quote"), "\"say \\\"hi\\\"\"");
    EXPECT_TRUE(data.GetOrDefault("flag", false));
    EXPECT_EQ(data.GetOrDefault<long long>("big", 0), 1766600000123LL);
    EXPECT_EQ(data.GetOrDefault<int>("big", -1), -1) << "too big for an int";

    data.Delete("quote");
    EXPECT_FALSE(data.HasKey("quote"));
    EXPECT_FALSE(std::filesystem::exists(StoreFile(dir))) << "only SaveData touches the disk";
}

TEST(TData, TheFileHoldsOneObjectOfJsonTextsAndIsReadByTheNextRun) {
    TempDir dir;
    {
        SdkRun run(dir.Path());
        TData::Instance().Save("level", 4);
        TData::Instance().Save<std::string>("name", "w\u00f6rm");
        ASSERT_TRUE(TData::Instance().SaveData());
    }
    nlohmann::json doc = nlohmann::json::parse(ReadFile(StoreFile(dir)));
    // Each value is JSON inside a JSON string, so the number 4 is stored as a text and the name
    // keeps its own inner quotes.
    EXPECT_EQ(doc, (nlohmann::json{{"level", "4"}, {"name", "\"w\u00f6rm\""}}));
    // An absent value (null) is dropped when read.
    WriteFile(StoreFile(dir), R"({"level": "4", "gone": null})");
    SdkRun again(dir.Path());
    EXPECT_EQ(TData::Instance().GetOrDefault<int>("level", 0), 4);
    EXPECT_FALSE(TData::Instance().HasKey("gone"));
}

TEST(TData, AnUnreadableFileStartsEmptyAndIsKeptAsideFromTheNextSave) {
    // One bad entry refuses the whole file: in the last row level is readable, but 3E11111 is too
    // large for a double, so level is dropped too. The third row fails because its 4 is a bare
    // number and not a text.
    const char* cases[] = {"[1, 2, 3]", "\"text\"", "{\"level\": 4}", "{\"level\": \"4\"", "", "\xff\xfe",
                           "{\"level\": \"4\", \"n\": 3E11111}"};
    for (const char* bad : cases) {
        SCOPED_TRACE(bad);
        TempDir dir;
        WriteFile(StoreFile(dir), bad);
        SdkRun run(dir.Path());
        TData& data = TData::Instance();
        EXPECT_FALSE(data.HasKey("level"));
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Data.txt"));
        data.Save("level", 1);
        ASSERT_TRUE(data.SaveData());
        auto aside = StoreFile(dir);
        aside += ".corrupt";
        EXPECT_EQ(ReadFile(aside), bad) << "the unreadable file is kept as it was";
        EXPECT_EQ(nlohmann::json::parse(ReadFile(StoreFile(dir))), (nlohmann::json{{"level", "1"}}));
    }
}

TEST(TData, WritersOnSeveralThreadsNeverTearAValueOrTheFile) {
    TempDir dir;
    SdkRun run(dir.Path());
    TData& data = TData::Instance();
    // Each text repeats one letter, so a value mixed from two writes would equal neither.
    const std::string longA(2000, 'a'), longB(2000, 'b');
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                data.Save<std::string>("shared", (i + t) % 2 ? longA : longB);
                data.Save("thread" + std::to_string(t), i);
                // Read, add and store must act as one step: 4 threads times 200 rounds gives 800,
                // and a lost update would give less.
                data.Compute<int>("counter", [](bool, const int& v) { return v + 1; }, 0);
                if (i % 20 == 0) {
                    EXPECT_TRUE(data.SaveData());
                }
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(data.GetOrDefault<int>("counter", 0), 800);
    // The last save inside a thread is at i = 180, so this one is needed for the file to hold the
    // final 199.
    ASSERT_TRUE(data.SaveData());
    nlohmann::json doc = nlohmann::json::parse(ReadFile(StoreFile(dir)));
    // Parsed twice, since the entry is itself a JSON text.
    const std::string shared = nlohmann::json::parse(doc["shared"].get<std::string>()).get<std::string>();
    EXPECT_TRUE(shared == longA || shared == longB);
    for (int t = 0; t < 4; ++t) EXPECT_EQ(doc["thread" + std::to_string(t)], "199");
    for (auto& entry : std::filesystem::directory_iterator(StoreFile(dir).parent_path())) {
        EXPECT_EQ(entry.path().filename(), "Data.txt") << "no temporary file is left behind";
    }
}

TEST(TData, AProcessKilledWhileSavingLeavesAWholeFile) {
    TempDir dir;
    for (int round = 0; round < 6; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SdkRun run(dir.Path());
            // Never ends by itself: the child leaves this loop only by the kill, so it cannot run
            // on into the parent's checks.
            for (int i = 0;; ++i) {
                TData::Instance().Save<std::string>("key" + std::to_string(i % 300), std::string(200, char('a' + i % 26)));
                TData::Instance().SaveData();
            }
        }
        // The kill comes after about 20 ms, then 27, up to 55 in the sixth round, to hit different
        // moments of the saving.
        usleep(20000 + 7000 * round);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        if (!std::filesystem::exists(StoreFile(dir))) continue;  // killed before the first save
        // Parsing without exceptions turns a torn file into a discarded value, which is no object.
        nlohmann::json doc = nlohmann::json::parse(ReadFile(StoreFile(dir)), nullptr, false);
        ASSERT_TRUE(doc.is_object()) << "round " << round;
        SdkRun run(dir.Path());
        EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "unreadable"));
        EXPECT_EQ(TData::Instance().GetText("key0").has_value(), doc.contains("key0"));
    }
}
