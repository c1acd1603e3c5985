#pragma once
// The attribution and analytics service, as the game sees it: in-app events
// with a name and text parameters, sent and forgotten (the service queues
// and uploads on its own; nothing is returned or awaited).
//
// The running game installs its service with SetCurrent; until then events
// go nowhere. The desktop build uses the stand-in of platform/sim, which
// appends every event to a file.
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Parameters in the order they were put in.
using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void SendEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;

    static AnalyticsService& Current();
    // nullptr goes back to dropping events. The service must outlive its use.
    static void SetCurrent(AnalyticsService* service);
};

}  // namespace engine
