#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<LogEntry> g_entries;
bool g_echo = false;
bool g_keep = true;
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
    if (g_echo) std::fprintf(stderr, "[%s] %.*s\n", ToString(level), int(text.size()), text.data());
    if (g_keep) g_entries.push_back({level, std::string(text)});
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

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

void Log::SetKeep(bool on) {
    std::lock_guard lock(g_mutex);
    g_keep = on;
    if (!on) g_entries.clear();
}

}  // namespace engine
