#pragma once
// The game's wrapper of the remote-config service: one fetch (always from the
// server), its values read into three fields, and OnFetchComplete raised on
// the main thread after every fetch, failed or not.
#include <functional>
#include <string>
#include <vector>

class FirebaseRemoteConfig {
public:
    static FirebaseRemoteConfig& Instance();
    // A fresh instance for the next Instance() (a new run of the game).
    static void ResetInstance();

    const std::string& ConfigVersion() const { return _ConfigVersion; }
    const std::string& MinVersion() const { return _MinVersion; }
    const std::string& TargetVersion() const { return _TargetVersion; }

    // Subscribers of the fetch's end (the check of the forced update).
    std::vector<std::function<void()>> OnFetchComplete;

    // Asks the service (RemoteConfigService::Current) to fetch; the rest runs
    // on the main thread once the service is done: `completionHandler`
    // (false after a cancelled or failed fetch), activation, reading the
    // values, `completionHandler` (true after a successful one), and
    // OnFetchComplete. Without a service the fetch fails at once in the same way.
    void fetch(std::function<void(bool)> completionHandler);
    // Reads "version", "f_core_popupUpdate_minVersion_android" and
    // "f_core_popupUpdate_targetVersion_android" into the fields.
    void RefrectProperties();

private:
    void Complete(bool succeeded, const std::function<void(bool)>& completionHandler);

    std::string _ConfigVersion = "0.0.1";
    std::string _MinVersion;
    std::string _TargetVersion;
};
