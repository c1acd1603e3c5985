// Where the log's lines go: the log file, the console, the kept lines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "platform/Log.h"
#include "support/TempDir.h"

namespace {

using engine::Log;
using testing_support::ReadFile;
using testing_support::TempDir;

// Restores the log's defaults (no echo, not verbose, no file, lines kept).
struct LogReset {
    // The log's state is static and shared by the tests, so this runs on scope exit, including
    // when a failed ASSERT returns early.
    ~LogReset() {
        Log::SetEcho(false);
        Log::SetVerbose(false);
        Log::CloseFile();
        Log::SetKeep(true);
        Log::Clear();
    }
};

// One line per level, so a test can tell which levels a destination lets through.
void WriteOneOfEach() {
    Log::Info("Eat Apple");
    Log::Warning("Sound: Boom is not found");
    Log::Error("Template \"Objects/Nope\" could not be loaded");
}

TEST(LogConsole, InformationLinesReachTheConsoleOnlyWhenVerbose) {
    LogReset reset;
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "quiet");
        Log::SetEcho(true);
        Log::SetVerbose(verbose);
        // GoogleTest allows one stderr capture at a time, so each is closed by GetCapturedStderr
        // before the next begins.
        testing::internal::CaptureStderr();
        WriteOneOfEach();
        const std::string echoed = testing::internal::GetCapturedStderr();
        // Comparing with the flag covers both passes: the line must be there when verbose and
        // missing when quiet.
        EXPECT_EQ(echoed.find("[info] Eat Apple") != std::string::npos, verbose) << echoed;
        EXPECT_NE(echoed.find("[warning] Sound: Boom is not found\n"), std::string::npos) << echoed;
        EXPECT_NE(echoed.find("[error] Template \"Objects/Nope\" could not be loaded\n"), std::string::npos);

        // The kept lines, printed when a command is done, follow the same rule.
        Log::SetEcho(false);
        // Drops what the echoed half may have kept, so PrintKept has just the next three lines to
        // show.
        Log::Clear();
        WriteOneOfEach();
        testing::internal::CaptureStderr();
        Log::PrintKept();
        const std::string printed = testing::internal::GetCapturedStderr();
        const std::string problems =
            "warning: Sound: Boom is not found\nerror: Template \"Objects/Nope\" could not be loaded\n";
        // The whole text is compared, so order counts and nothing else may be printed. Kept lines
        // start with \"info: \", echoed ones with \"[info] \".
        EXPECT_EQ(printed, verbose ? "info: Eat Apple\n" + problems : problems);
        EXPECT_TRUE(Log::Entries().empty());
    }
}

TEST(LogFile, TakesEveryLineAndStartsAfreshEveryRun) {
    LogReset reset;
    TempDir dir;
    const std::string file = (dir / engine::kLogFileName).string();
    testing_support::WriteFile(file, "the last run's lines\n");
    ASSERT_TRUE(Log::OpenFile(file));
    Log::SetEcho(true);  // quiet: information lines reach the file all the same
    testing::internal::CaptureStderr();
    WriteOneOfEach();
    const std::string echoed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(echoed.find("Eat Apple"), std::string::npos);
    // The log is still open here, so lines have to reach the file as they are logged and not at
    // CloseFile.
    const std::string text = ReadFile(file);
    EXPECT_EQ(text.find("the last run"), std::string::npos) << text;
    EXPECT_NE(text.find("[info] Eat Apple\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[warning] Sound: Boom is not found\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[error] Template"), std::string::npos) << text;
    EXPECT_EQ(access(file.c_str(), R_OK | W_OK), 0);
}

TEST(LogFile, StopsAtItsLimitWithALineSayingSo) {
    LogReset reset;
    TempDir dir;
    const std::string file = (dir / "small.log").string();
    ASSERT_TRUE(Log::OpenFile(file, 200));
    // Each message has at least 24 characters, so fifty come to 1200 or more, far past the limit
    // of 200 bytes.
    for (int i = 0; i < 50; ++i) Log::Info("line " + std::to_string(i) + " of a long session");
    const std::string text = ReadFile(file);
    // Leaves room above the 200 bytes for the closing notice, but not for the session to go on.
    EXPECT_LT(text.size(), 300u);
    EXPECT_NE(text.find("line 0 of"), std::string::npos);
    EXPECT_EQ(text.find("line 49 of"), std::string::npos);
    EXPECT_NE(text.find("the log file is full"), std::string::npos) << text;
}

TEST(LogFile, ALinkInItsPlaceIsNotFollowed) {
    LogReset reset;
    TempDir dir;
    const std::string target = (dir / "someone-elses-file").string();
    testing_support::WriteFile(target, "keep me\n");
    const std::string file = (dir / engine::kLogFileName).string();
    ASSERT_EQ(symlink(target.c_str(), file.c_str()), 0);
    // The refusal is expected on stderr even though echo is off.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Log::OpenFile(file));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot be written"), std::string::npos) << said;
    // Logging goes on after the failed open; this line must not reach the linked file either.
    Log::Info("Winnn");
    EXPECT_EQ(ReadFile(target), "keep me\n");
}

}  // namespace
