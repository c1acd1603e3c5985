#pragma once
// The SDK's deployment settings, read once from the content file
// "Sdk/TesselSettings" (every field optional):
//
//   { "gatewayHost": "abtest.example.com",      // A/B-testing gateway; empty: the game stays offline
//     "caFile": "",                             // trusted authorities for the gateway (PEM); empty: the system's
//     "storeWebHost": "https://play.google.com" // the app store's web address for the update popup
//   }
#include <cstddef>
#include <string>

struct TesselSettings {
    std::string gatewayHost;
    std::string caFile;
    std::string storeWebHost = "https://play.google.com";
    double requestTimeoutSeconds = 100.0;
    std::size_t maxAnswerBytes = 256 * 1024;

    // The settings of the running game, read from content on first use.
    static const TesselSettings& Current();
    // Replaces them (tests and tools).
    static void Set(const TesselSettings& settings);
    // Reads them from the content file; a missing file gives the defaults,
    // a malformed one the defaults with an error naming the file and field.
    static TesselSettings Load();
    // Reads settings text that came from `origin`: the same rules as Load,
    // errors naming `origin` and the field.
    static TesselSettings Parse(const std::string& text, const std::string& origin);
};
