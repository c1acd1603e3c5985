// The SDK's deployment settings text: text fields taken as written, anything
// else leaves the default with an error naming the file and the field.
#include <gtest/gtest.h>

#include <string>

#include "platform/Log.h"
#include "sdk/config/TesselSettings.h"

// Parses five settings texts, from complete to broken, and compares each result with the defaults
// and with the errors logged. A wrong field costs only itself, while a text that is no object or
// breaks off leaves all three fields at their defaults.
TEST(TesselSettingsParse, FieldsAndFaults) {
    const TesselSettings defaults;
    struct Case {
        const char* text;
        std::string gatewayHost, caFile, storeWebHost;
        const char* error;  // nullptr: no error logged
    };
    // A null storeWebHost keeps the default, just as the number given for gatewayHost does.
    const Case cases[] = {
        {R"({"gatewayHost": "gw.example.com", "caFile": "ca.pem", "storeWebHost": "https://store.example"})",
         "gw.example.com", "ca.pem", "https://store.example", nullptr},
        {R"({"caFile": "ca.pem"})", "", "ca.pem", defaults.storeWebHost, nullptr},
        {R"({"gatewayHost": 3, "storeWebHost": null})", "", "", defaults.storeWebHost, "field \"gatewayHost\""},
        {R"(["gw.example.com"])", "", "", defaults.storeWebHost, "must hold a JSON object"},
        {R"({"gatewayHost": )", "", "", defaults.storeWebHost, "Sdk/Fuzzed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The log gathers lines across rows, so without this an earlier error could satisfy a
        // later row or upset its zero count.
        engine::Log::Clear();
        const TesselSettings s = TesselSettings::Parse(c.text, "Sdk/Fuzzed");
        EXPECT_EQ(s.gatewayHost, c.gatewayHost);
        EXPECT_EQ(s.caFile, c.caFile);
        EXPECT_EQ(s.storeWebHost, c.storeWebHost);
        if (c.error) {
            EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, c.error));
            EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Sdk/Fuzzed"));
        } else {
            EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0);
        }
    }
}
