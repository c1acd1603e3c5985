#pragma once
// The engine's log: information, warning and error lines. The game echoes
// them to standard error; tests read them back.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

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
    // Keep lines in memory for tests (on by default; the game turns it off to bound memory).
    static void SetKeep(bool on);
};

const char* ToString(LogLevel level);

}  // namespace engine
