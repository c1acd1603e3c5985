#pragma once
// The remote-config stand-in. Its "server" is a JSON object of keys to values
// in a file (by default "remote_config.json" in the data folder) or behind an
// http(s) address; a fetch reads the file on a worker of the shared thread pool
// and completes there, as the real service completes on a thread of its own,
// or asks the address in the background (WebClient::SendAsync) and completes
// on the main thread.
// A missing file is an empty server (the fetch succeeds with no values); an
// unreadable one, or an address that does not answer, fails the fetch.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/RemoteConfig.h"

namespace engine::sim {

struct SimRemoteConfigOptions {
    std::filesystem::path file;  // used when url is empty
    std::string url;             // http or https
    std::string caFile;          // for an https url
    double timeoutSeconds = 30.0;
};

// Reads the server's text: a JSON object whose values are text, numbers or
// bools (numbers and bools read as their JSON text). False, with `error`
// naming `origin` and the problem, for anything else.
bool ParseRemoteValues(const std::string& text, const std::string& origin, std::map<std::string, std::string>& out,
                       std::string& error);

class SimRemoteConfig : public RemoteConfigService {
public:
    explicit SimRemoteConfig(SimRemoteConfigOptions options);

    void CheckAndFixDependencies(std::function<void(bool available)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void Fetch(double cacheExpirySeconds, std::function<void(RemoteTaskStatus)> done) override;
    void Activate(std::function<void()> done = {}) override;
    std::string GetString(const std::string& key) const override;

    bool AnalyticsCollectionEnabled() const;
    int FetchCount() const;

    // The default file of the running game.
    static std::filesystem::path DefaultFile();

private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace engine::sim
