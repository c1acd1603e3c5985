// The desktop analytics service: one JSON line per event, written off the
// main thread, rotated at its size limit, never fatal.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Log.h"
#include "platform/sim/SimAnalyticsService.h"
#include "support/TempDir.h"

using engine::SimAnalyticsService;
using testing_support::ReadFile;
using testing_support::TempDir;

namespace {
// A newline at the very end of the text adds no empty last line, so the number of lines is the
// number of events written.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}
}  // namespace

TEST(SimAnalytics, EachEventIsOneLineWithTimeNameAndOrderedParameters) {
    TempDir dir;
    SimAnalyticsService service(dir / "analytics.jsonl");
    // A fixed clock makes whole lines comparable as text. The value is in milliseconds, and its
    // last three digits, 123, are the .123 in the expected time.
    service.SetClock([] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(1798137045123)); });
    service.SendEvent("tessel_game_ad_show", {{"af_type", "interstitial"}, {"af_level", "3"}, {"af_difficulty", "hard"},
                                              {"af_where", "gameplay"}, {"app_version", "0.1.0"}});
    service.SendEvent("af_login", {});
    // The newline in the name must be escaped or the event would spread over two lines. The byte
    // 0xff is not valid UTF-8 and comes back as the replacement character, the three bytes EF BF
    // BD.
    service.SendEvent("odd \"name\"\n", {{"k", "bad \xff utf-8"}});
    // Events are written on another thread; without the flush the file could be read before they
    // reach it.
    service.Flush();
    const auto lines = Lines(ReadFile(dir / "analytics.jsonl"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "{\"time\":\"2026-12-24T18:30:45.123Z\",\"name\":\"tessel_game_ad_show\",\"parameters\":{\"af_type\":"
              "\"interstitial\",\"af_level\":\"3\",\"af_difficulty\":\"hard\",\"af_where\":\"gameplay\",\"app_"
              "version\":\"0.1.0\"}}");
    EXPECT_EQ(lines[1], "{\"time\":\"2026-12-24T18:30:45.123Z\",\"name\":\"af_login\",\"parameters\":{}}");
    // Parsed instead of compared as text, so the test checks the values and not how they were
    // escaped.
    const auto odd = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(odd["name"], "odd \"name\"\n");
    EXPECT_EQ(odd["parameters"]["k"], "bad \xEF\xBF\xBD utf-8");
}

TEST(SimAnalytics, ManyEventsKeepTheirOrderAndTheCallerNeverWaits) {
    TempDir dir;
    {
        // No Flush here: the end of the scope destroys the service, which must write out its queue
        // before it is gone.
        SimAnalyticsService service(dir / "analytics.jsonl");
        for (int i = 0; i < 500; ++i) service.SendEvent("e" + std::to_string(i), {{"i", std::to_string(i)}});
    }  // closing writes what is still queued
    const auto lines = Lines(ReadFile(dir / "analytics.jsonl"));
    ASSERT_EQ(lines.size(), 500u);
    for (int i = 0; i < 500; ++i) EXPECT_EQ(nlohmann::json::parse(lines[i])["name"], "e" + std::to_string(i));
}

TEST(SimAnalytics, AnUnwritableFileIsOneWarningAndTheGameGoesOn) {
    TempDir dir;
    std::filesystem::create_directories(dir / "analytics.jsonl");  // a folder where the file should be
    engine::Log::Clear();
    SimAnalyticsService service(dir / "analytics.jsonl");
    // Five failed events must give one warning, not five, and Flush must still return.
    for (int i = 0; i < 5; ++i) service.SendEvent("af_login", {});
    service.Flush();
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "cannot write"));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0);
}

TEST(SimAnalytics, TheFileIsRotatedAtItsLimit) {
    TempDir dir;
    const std::uintmax_t limit = 1000;
    SimAnalyticsService service(dir / "analytics.jsonl", limit);
    // A line here takes somewhat under 100 bytes, so 200 of them pass the 1000-byte limit many
    // times and the file is rotated repeatedly.
    for (int i = 0; i < 200; ++i) service.SendEvent("event_" + std::to_string(i), {{"n", std::to_string(i)}});
    service.Flush();
    const auto current = std::filesystem::file_size(dir / "analytics.jsonl");
    const auto rotated = std::filesystem::file_size(service.RotatedFile());
    EXPECT_EQ(service.RotatedFile(), dir / "analytics.1.jsonl");
    EXPECT_LE(current, limit);
    EXPECT_LE(rotated, limit);
    // More than half full shows that a file is used up before it is rotated, not put aside after a
    // line or two.
    EXPECT_GT(rotated, limit / 2);
    // The newest event is the last line of the current file, the one before it is intact too.
    const auto lines = Lines(ReadFile(dir / "analytics.jsonl"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(nlohmann::json::parse(lines.back())["name"], "event_199");
    const auto older = Lines(ReadFile(service.RotatedFile()));
    ASSERT_FALSE(older.empty());
    // The last line before a rotation is complete JSON, so the cut falls between events and never
    // inside one.
    EXPECT_TRUE(nlohmann::json::accept(older.back()));
}
