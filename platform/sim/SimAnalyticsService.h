#pragma once
// The analytics service of the desktop build: every event becomes one JSON
// line, {"time": "...Z", "name": "...", "parameters": {...}} with the
// parameters in the order they were given, appended to a file (by default
// analytics.jsonl in the data folder).
//
// SendEvent only formats the line; a worker of its own appends it, so the
// game never waits for the disk, and lines keep the order they were sent in.
// A file that cannot be written (a full disk, no permission) costs one
// warning, repeated only after a write has worked again; the event is
// dropped. When a line would take the file past the size limit, the file is
// first renamed to <name>.1.jsonl (replacing the older one), so at most
// twice the limit is ever kept.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/AnalyticsService.h"
#include "platform/Threads.h"

namespace engine {

class SimAnalyticsService final : public AnalyticsService {
public:
    static constexpr std::uintmax_t DefaultLimitBytes = 1u << 20;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    explicit SimAnalyticsService(std::filesystem::path file, std::uintmax_t limitBytes = DefaultLimitBytes);
    // Writes what is still queued, then stops.
    ~SimAnalyticsService() override;

    void SendEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    // Blocks until every event sent so far has been written (or dropped).
    void Flush();

    const std::filesystem::path& File() const { return _file; }
    std::filesystem::path RotatedFile() const;
    // The time stamp source (tests fix it).
    void SetClock(Clock clock) { _clock = std::move(clock); }

    // One event's line, without its line break.
    static std::string FormatLine(std::chrono::system_clock::time_point time, const std::string& name,
                                  const AnalyticsParameters& parameters);
    // "2026-12-24T18:30:00.123Z".
    static std::string FormatTime(std::chrono::system_clock::time_point time);

private:
    void Append(const std::string& line);  // on the worker

    std::filesystem::path _file;
    std::uintmax_t _limit;
    Clock _clock;
    bool _failing = false;  // worker only
    ThreadPool _writer{1};  // last: stops first, while the fields above still exist
};

}  // namespace engine
