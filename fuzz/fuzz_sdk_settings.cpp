// The SDK's deployment settings (content/Sdk/TesselSettings.json): a field
// given as text is taken as it is, anything else keeps its default.
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "sdk/config/TesselSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::Text(data, size));
    const TesselSettings s = TesselSettings::Parse(text, "Sdk/TesselSettings");
    const TesselSettings defaults;
    // A second, independent reading of the same text, which gives the expected values; bad text
    // yields a discarded value instead of an exception.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    const bool object = !doc.is_discarded() && doc.is_object();
    // Pairs each key with pointers to the parsed field and its default, so a new text setting is
    // covered only once it has a row here.
    for (auto [key, got, fallback] : {std::tuple{"gatewayHost", &s.gatewayHost, &defaults.gatewayHost},
                                      std::tuple{"caFile", &s.caFile, &defaults.caFile},
                                      std::tuple{"storeWebHost", &s.storeWebHost, &defaults.storeWebHost}}) {
        // The order matters: on a const document, indexing a missing key is undefined. An empty
        // text still counts as given, while a number falls to the default.
        if (object && doc.contains(key) && doc[key].is_string())
            fuzz::Check(*got == doc[key].get<std::string>(), "a text field is taken as it is");
        else
            fuzz::Check(*got == *fallback, "a missing or wrong field keeps its default");
    }
    return 0;
}
