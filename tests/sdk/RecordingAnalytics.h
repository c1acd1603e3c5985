/*
 * Makes itself the current analytics service for as long as it lives and stores each event in the
 * order sent, for comparing by name or in full.
 */
#pragma once
// An analytics service that keeps what it is sent, installed for one test.
#include <string>
#include <vector>

#include "platform/AnalyticsService.h"

struct SentEvent {
    std::string name;
    engine::AnalyticsParameters parameters;
    bool operator==(const SentEvent&) const = default;
};

class RecordingAnalytics final : public engine::AnalyticsService {
public:
    RecordingAnalytics() { engine::AnalyticsService::SetCurrent(this); }
    // Leaves no service installed instead of putting an earlier one back, so two of these must not
    // overlap.
    ~RecordingAnalytics() override { engine::AnalyticsService::SetCurrent(nullptr); }
    void SendEvent(const std::string& name, const engine::AnalyticsParameters& parameters) override {
        events.push_back({name, parameters});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.name);
        return out;
    }
    std::vector<SentEvent> events;
};
