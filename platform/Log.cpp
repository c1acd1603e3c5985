/*
 * Sends a log line to up to three places: stderr when echo is on, a file with a size limit when
 * one is open, and a list in memory that Entries, Contains, Count and PrintKept work from. Info,
 * Warning and Error go through Write, which takes the one mutex and does all three steps under it,
 * so lines from different threads don't mix. The settings and the file are changed under the same
 * lock.
 */
#include "platform/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <mutex>

namespace engine {
namespace {
// Guards all the variables below. It is not recursive, so code that holds it must not call a Log
// method that locks; hence helpers such as CloseFileLocked.
std::mutex g_mutex;
std::vector<LogEntry> g_entries;
bool g_echo = false;
bool g_verbose = false;
bool g_keep = true;
std::FILE* g_file = nullptr;
long g_fileBytes = 0;
long g_fileLimit = 0;

// "18:02:11.250", local time.
std::string Clock() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec, int(millis));
    return text;
}

// With the lock held.
void WriteToFile(LogLevel level, std::string_view text) {
    // Once the limit is reached, lines are dropped here without a word; echo and the kept list
    // carry on.
    if (!g_file || g_fileBytes >= g_fileLimit) return;
    const int n = std::fprintf(g_file, "%s [%s] %.*s\n", Clock().c_str(), ToString(level), int(text.size()),
                               text.data());
    g_fileBytes += n > 0 ? n : 0;
    // The limit is tested after writing, so the last line is kept whole: with a limit of 100 and
    // 90 bytes written, a 30-byte line brings the count to 120 and this notice follows. It appears
    // once per file, since the next call returns at the top.
    if (g_fileBytes >= g_fileLimit) std::fputs("[warning] the log file is full; later lines are not kept\n", g_file);
    // Flushed at each line so that a crash does not lose what stdio still buffers.
    std::fflush(g_file);
}

void CloseFileLocked() {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
    g_fileBytes = 0;
}
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(g_mutex);
    // Verbose affects only what is echoed or printed by PrintKept; info lines reach the file and
    // the list regardless.
    if (g_echo && (level != LogLevel::Info || g_verbose))
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), int(text.size()), text.data());
    WriteToFile(level, text);
    if (g_keep) g_entries.push_back({level, std::string(text)});
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

// Returns a copy, which stays valid while other threads go on logging.
std::vector<LogEntry> Log::Entries() {
    std::lock_guard lock(g_mutex);
    return g_entries;
}

void Log::Clear() {
    std::lock_guard lock(g_mutex);
    g_entries.clear();
}

bool Log::Contains(std::string_view text) {
    std::lock_guard lock(g_mutex);
    for (const auto& e : g_entries)
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

bool Log::Contains(LogLevel level, std::string_view text) {
    std::lock_guard lock(g_mutex);
    for (const auto& e : g_entries)
        if (e.level == level && e.text.find(text) != std::string::npos) return true;
    return false;
}

int Log::Count(LogLevel level) {
    std::lock_guard lock(g_mutex);
    int n = 0;
    for (const auto& e : g_entries) n += e.level == level;
    return n;
}

void Log::SetEcho(bool on) {
    std::lock_guard lock(g_mutex);
    g_echo = on;
}

void Log::SetVerbose(bool on) {
    std::lock_guard lock(g_mutex);
    g_verbose = on;
}

bool Log::OpenFile(const std::string& file, long limit) {
    std::lock_guard lock(g_mutex);
    CloseFileLocked();
    // Empties an existing file, gives a new one owner-only access, and fails if the last part of
    // the path is a symbolic link.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) g_file = ::fdopen(fd, "w");
    if (!g_file) {
        // Saved first, because close and fprintf may overwrite errno.
        const int error = errno;
        // A failed fdopen leaves the descriptor with the caller; after a successful one, fclose
        // closes it.
        if (fd >= 0) ::close(fd);
        std::fprintf(stderr, "[warning] the log file %s cannot be written: %s\n", file.c_str(), std::strerror(error));
        return false;
    }
    g_fileLimit = limit;
    return true;
}

void Log::CloseFile() {
    std::lock_guard lock(g_mutex);
    CloseFileLocked();
}

void Log::PrintKept(std::FILE* out) {
    std::lock_guard lock(g_mutex);
    for (const LogEntry& entry : g_entries)
        if (entry.level != LogLevel::Info || g_verbose)
            std::fprintf(out, "%s: %s\n", ToString(entry.level), entry.text.c_str());
    // Drops the info lines that were skipped as well, so a second call prints only what was logged
    // since.
    g_entries.clear();
}

void Log::SetKeep(bool on) {
    std::lock_guard lock(g_mutex);
    g_keep = on;
    if (!on) g_entries.clear();
}

}  // namespace engine
