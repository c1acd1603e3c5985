/*
 * Formats events on the caller's thread and hands each finished line to a one-thread pool, where
 * Append rotates and writes the file. The clock is read when the event is sent, so a stamp does
 * not drift when the disk is slow. The path and limit stay fixed after construction and _failing
 * is touched by Append alone, so the two threads need no lock.
 */
#include "platform/sim/SimAnalyticsService.h"

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/Log.h"

namespace engine {
namespace fs = std::filesystem;

SimAnalyticsService::SimAnalyticsService(fs::path file, std::uintmax_t limitBytes)
    : _file(std::move(file)), _limit(limitBytes), _clock([] { return std::chrono::system_clock::now(); }) {}

SimAnalyticsService::~SimAnalyticsService() { _writer.WaitIdle(); }

void SimAnalyticsService::SendEvent(const std::string& name, const AnalyticsParameters& parameters) {
    std::string line = FormatLine(_clock(), name, parameters);
    line += '\n';
    _writer.Submit([this, line = std::move(line)] { Append(line); });
}

void SimAnalyticsService::Flush() { _writer.WaitIdle(); }

fs::path SimAnalyticsService::RotatedFile() const {
    fs::path rotated = _file;
    rotated.replace_extension();
    return rotated.string() + ".1" + _file.extension().string();
}

std::string SimAnalyticsService::FormatTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // Division truncates towards zero, so a time before 1970 leaves a negative remainder that is
    // borrowed back below: -1 ms first gives second 0 and ms -1, then second -1 and ms 999, which
    // prints as 23:59:59.999.
    const auto millis = duration_cast<milliseconds>(time.time_since_epoch()).count();
    std::time_t seconds = std::time_t(millis / 1000);
    int ms = int(millis % 1000);
    if (ms < 0) {
        ms += 1000;
        --seconds;
    }
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, ms);
    return text;
}

std::string SimAnalyticsService::FormatLine(std::chrono::system_clock::time_point time, const std::string& name,
                                            const AnalyticsParameters& parameters) {
    nlohmann::ordered_json line;
    line["time"] = FormatTime(time);
    line["name"] = name;
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) object[key] = value;
    line["parameters"] = std::move(object);
    // Text that is not UTF-8 is written with replacement characters, never refused.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void SimAnalyticsService::Append(const std::string& line) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(_file, ec);
    // A missing file sets ec and an empty one has nothing to rotate, so a line longer than the
    // limit still gets written, alone in its file. Reaching the limit exactly does not rotate.
    if (!ec && size > 0 && size + line.size() > _limit) {
        fs::rename(_file, RotatedFile(), ec);
        if (ec) fs::remove(_file, ec);  // better a fresh file than one that grows for ever
    }
    bool ok = false;
    if (std::FILE* out = std::fopen(_file.c_str(), "ab")) {
        ok = std::fwrite(line.data(), 1, line.size(), out) == line.size();
        // fclose must run even after a short write, hence its place before the &&; it also
        // flushes, so a full disk may show up only here.
        ok = (std::fclose(out) == 0) && ok;
    }
    if (!ok && !_failing)
        Log::Warning("Analytics: cannot write " + _file.string() + "; events are dropped until it can be written");
    _failing = !ok;
}

}  // namespace engine
