/*
 * Gathers the player's progress, device facts and tested values, writes them as one JSON body and
 * posts it to the gateway. The constructor takes a snapshot, ToJson serializes it, and Connect
 * checks the host, sends the request and parses the reply into a ReceiveConfig. Each way out of
 * Connect reports through the same wrapper, so a caller learns of success and failure in one
 * place.
 */
#include "sdk/config/SendConfig.h"

#include <cctype>

#include "platform/WebClient.h"
#include "sdk/config/ConfigJson.h"
#include "sdk/config/TesselConfig.h"
#include "sdk/config/TesselSettings.h"
#include "sdk/core/CoreLogger.h"
#include "sdk/core/PlayerParams.h"
#include "sdk/core/TDeviceInfo.h"

using nlohmann::ordered_json;

namespace {
// Values are stored as JSON text, so each is parsed back first; otherwise 3 would be sent as the
// string "3". Unreadable text is sent as null.
ordered_json Pairs(const std::vector<ConfigObject>& objects) {
    ordered_json list = ordered_json::array();
    for (const auto& o : objects) {
        ordered_json pair;
        pair["Name"] = o.Name;
        pair["Value"] = config_json::ValueOrNull<ordered_json>(o.Value);
        list.push_back(std::move(pair));
    }
    return list;
}

// Makes plain text fit for a ConfigObject value, which must be JSON text: quotes are added and
// special characters escaped.
std::string Quoted(const std::string& text) { return config_json::Dump(ordered_json(text)); }
}  // namespace

SendConfig::SendConfig() {
    NumberOfVideo = PlayerParams::InterstitialAdCount() + PlayerParams::RewardAdCount();
    Level = PlayerParams::MaxPassedLevel();
    const TDeviceInfo& device = TDeviceInfo::Get();
    // Milliseconds become whole seconds, the fraction dropped: 5999 gives 5.
    CreatedDate = device.FirstLogInMillis / 1000;
    RunningAbTesting = TesselConfig::RunningAbTesting();
    // The counts are quoted too, so level 12 travels as the string "12" here and as a number in
    // the body's own Level field.
    Properties = {
        {"deviceName", Quoted(device.DeviceName)},
        {"numberOfVideos", Quoted(std::to_string(NumberOfVideo))},
        {"platform", Quoted(device.Platform)},
        {"appversion", Quoted(device.AppVersion)},
        {"level", Quoted(std::to_string(Level))},
    };
    // Having no tested values yet is sent as an empty list, not as null.
    AbTestingConfigs = TesselConfig::TestingConfigs().value_or(std::vector<ConfigObject>{});
}

std::string SendConfig::ToJson() const {
    // The ordered type keeps the fields as inserted; the library's plain json would sort them by
    // key.
    ordered_json body;
    body["NumberOfVideo"] = NumberOfVideo;
    body["Level"] = Level;
    body["CreatedDate"] = CreatedDate;
    body["RunningAbTesting"] = RunningAbTesting ? ordered_json(*RunningAbTesting) : ordered_json(nullptr);
    body["Properties"] = Pairs(Properties);
    body["AbTestingConfigs"] = Pairs(AbTestingConfigs);
    return config_json::Dump(body);
}

// One character outside the set refuses the whole host. A slash, "@" or "?" could otherwise shift
// where the host ends and the fixed path begins; brackets and colons stay allowed for IPv6
// addresses and ports.
std::string SendConfig::GatewayUrl(const std::string& host) {
    if (host.empty()) return {};
    for (unsigned char c : host)
        if (!(std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']')) return {};
    return "https://" + host + Path;
}

void SendConfig::Connect(Answered done) const {
    // Wrapping the callback lets the caller pass an empty one.
    auto answer = [done = std::move(done)](bool ok, const ReceiveConfig& received, const std::string& error) {
        if (done) done(ok, received, error);
    };
    const TesselSettings& settings = TesselSettings::Current();
    if (settings.gatewayHost.empty()) {
        // Here and for a malformed host the answer is given before Connect returns, so the caller
        // must have its state ready beforehand.
        answer(false, {}, "no gateway host is set; the game goes on offline");
        return;
    }
    const std::string url = GatewayUrl(settings.gatewayHost);
    if (url.empty()) {
        answer(false, {}, "the gateway host \"" + settings.gatewayHost + "\" is not a host name");
        return;
    }
    engine::WebRequest request;
    request.method = "POST";
    request.url = url;
    request.headers = {{"Content-Type", "application/json"}, {"Game-Id", TDeviceInfo::Get().GameId}};
    request.body = ToJson();
    request.timeoutSeconds = settings.requestTimeoutSeconds;
    request.maxResponseBytes = settings.maxAnswerBytes;
    request.caFile = settings.caFile;
    CoreLogger::Info("A/B testing: asking the gateway " + settings.gatewayHost + " (level " + std::to_string(Level) +
                     ", videos " + std::to_string(NumberOfVideo) + ", " + std::to_string(AbTestingConfigs.size()) +
                     " tested value(s))");
    // The callback captures only the wrapper and not this object, so a temporary SendConfig may be
    // gone by the time the response arrives.
    engine::WebClient::SendAsync(request, [answer = std::move(answer)](engine::WebResponse response) {
        ReceiveConfig received;
        if (!response.ok) {
            std::string why = response.error;
            // Keeps the message short for the log: an error of 450 characters is cut to its first
            // 300 plus the dots.
            if (why.size() > 300) why = why.substr(0, 300) + "...";
            answer(false, received, "the gateway exchange failed: " + why);
            return;
        }
        std::string error;
        // Parse fills the record only on success, so a refused reply passes on an empty one
        // together with the reason.
        if (!ReceiveConfig::Parse(response.body, "the gateway's answer", received, error)) {
            answer(false, received, error);
            return;
        }
        CoreLogger::Info("A/B testing: the gateway sent " + std::to_string(received.Configs.size()) + " value(s)" +
                         (received.RunningAbTesting ? ", running test " + *received.RunningAbTesting : std::string()));
        answer(true, received, error);
    });
}
