// The ad and analytics services' settings files ("max_conf",
// "ironsource_conf", "appsflyer_conf"): the same text bound into each
// record, every setting read back by name. Text without a JSON object must
// leave a record's defaults as they were.
#include "FuzzSupport.h"
#include "sdk/ads/ConfigureData.h"

namespace {
template <class Record>
void Bind(const std::string& text) {
    Record record("no_such_settings_resource");
    const Record defaults("no_such_settings_resource");
    const bool bound = record.BindText(text, "fuzz");
    for (const TSDK::PropertyDescriptor& p : record.GetProperties()) {
        const auto value = record.GetPropertyValue(p.name);
        fuzz::Check(value.has_value(), "a listed setting has a value");
        if (!bound) fuzz::Check(value == defaults.GetPropertyValue(p.name), "unbound text keeps the defaults");
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::Text(data, size));
    Bind<TSDK::MaxConfigureData>(text);
    Bind<TSDK::IronSourceConfigureData>(text);
    Bind<TSDK::AppsFlyerConfigureData>(text);
    return 0;
}
