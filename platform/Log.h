#pragma once
// The engine's log: information, warning and error lines.
//
// Where a line goes:
//   - the log file, when one is open (OpenFile): every line, with its time;
//   - standard error as it is written, when echo is on: warnings and errors,
//     and information lines too when verbose;
//   - the kept lines (tests read them back; tools print them when a command
//     is done with PrintKept).
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The log file's name in the data folder.
inline constexpr const char* kLogFileName = "wriggle.log";

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // A copy of every line written since the last Clear (thread-safe).
    static std::vector<LogEntry> Entries();
    static void Clear();
    // True when some line of that level (any level when omitted) contains the text.
    static bool Contains(std::string_view text);
    static bool Contains(LogLevel level, std::string_view text);
    static int Count(LogLevel level);

    // Echo to standard error (on in the game, off in tests by default).
    static void SetEcho(bool on);
    // Information lines reach the console too, echoed or printed (--verbose).
    static void SetVerbose(bool on);
    // Keep lines in memory for tests (on by default; the game turns it off to bound memory).
    static void SetKeep(bool on);

    static constexpr long kFileLimit = 8L << 20;
    // Writes every line from now on into `file`, replacing what a last run
    // left there (created 0600; a link in its place is refused). False, with
    // a warning on the console, when it cannot be opened. A file that reaches
    // `limit` bytes ends with a line saying so and gets no more.
    static bool OpenFile(const std::string& file, long limit = kFileLimit);
    static void CloseFile();

    // Prints the kept warnings and errors (information lines too when
    // verbose) to `out`, one per line as "warning: text", then clears them.
    static void PrintKept(std::FILE* out = stderr);
};

const char* ToString(LogLevel level);

}  // namespace engine
