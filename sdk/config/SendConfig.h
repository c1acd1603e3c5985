#pragma once
// The request to the A/B-testing gateway: who the player is and what the
// device runs, and the A/B-tested values this installation already holds.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/config/ConfigObject.h"

class SendConfig {
public:
    static constexpr const char* Path = "/nexagateway/abtestingservice/rmconfigs/getRemoteConfigsByFilters";

    // Fills every field from the player parameters, the device information
    // and the A/B-testing state.
    SendConfig();

    std::int32_t NumberOfVideo = 0;
    std::int32_t Level = 0;
    std::int64_t CreatedDate = 0;
    std::optional<std::string> RunningAbTesting;
    std::vector<ConfigObject> Properties;
    std::vector<ConfigObject> AbTestingConfigs;

    // The body, with the fields in the order above.
    std::string ToJson() const;

    // Posts the body to the gateway in the background; `done` gets the
    // answer on the main thread, in the frame loop: ok, or false with `error`
    // saying why (no gateway host, the transfer, the status, the answer).
    using Answered = std::function<void(bool ok, const ReceiveConfig& answer, const std::string& error)>;
    void Connect(Answered done) const;

    // The gateway address for a host ("abtest.example.com" or "127.0.0.1:8443"),
    // or empty when the host is not a plain host name with an optional port.
    static std::string GatewayUrl(const std::string& host);
};
