// The A/B-tested values this installation sends back to the gateway
// (SendConfig): the input is their JSON texts, separated by NUL bytes. The
// body is JSON whatever they hold, each value goes as the JSON its text reads
// as (or null), in order, and sending the body's own values again changes
// nothing.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "sdk/config/SendConfig.h"

using nlohmann::ordered_json;

namespace {
std::vector<std::string> Pieces(std::string_view rest) {
    std::vector<std::string> pieces;
    while (true) {
        const std::size_t end = rest.find('\0');
        pieces.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) return pieces;
        rest.remove_prefix(end + 1);
    }
}

ordered_json Sent(const SendConfig& body) {
    const ordered_json sent = ordered_json::parse(body.ToJson(), nullptr, false);
    fuzz::Check(!sent.is_discarded(), "the body is not JSON");
    return sent["AbTestingConfigs"];
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const SendConfig fresh;
    SendConfig body = fresh;
    const std::vector<std::string> texts = Pieces(fuzz::Text(data, size));
    for (std::size_t i = 0; i < texts.size(); ++i) body.AbTestingConfigs.push_back({"v" + std::to_string(i), texts[i]});
    const ordered_json sent = Sent(body);
    fuzz::Check(sent.is_array() && sent.size() == texts.size(), "a value is missing from the body");
    SendConfig again = fresh;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const ordered_json& pair = sent[i];
        fuzz::Check(pair.is_object() && pair.size() == 2 && pair.begin().key() == "Name" && pair["Name"] == body.AbTestingConfigs[i].Name,
                    "a value goes under its name");
        const ordered_json& value = pair["Value"];
        if (!value.is_null()) {
            const ordered_json read = ordered_json::parse(texts[i], nullptr, false);
            fuzz::Check(!read.is_discarded() && read == value, "a value goes as other JSON than its text reads as");
        }
        again.AbTestingConfigs.push_back({pair["Name"].get<std::string>(), value.dump()});
    }
    fuzz::Check(Sent(again) == sent, "the body's own values sent again change");
    return 0;
}
