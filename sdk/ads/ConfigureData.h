#pragma once
// The settings records: the ad mediation service's ("max_conf"), the
// IronSource service's ("ironsource_conf") and the analytics service's
// ("appsflyer_conf"). Each is its data record (the JSON keys, spelled as
// fields) plus the IConfigureData operations over a fixed table of its
// fields. The keys and identifiers themselves live in the settings files,
// never in the code, and are never written to the log.
#include <string>

#include "sdk/ads/IConfigureData.h"

namespace TSDK {

struct MaxData {
    SettingText SDKKey;
    SettingText BannerAdUnitId;
    SettingText InterstitialAdUnitId;
    SettingText RewardedAdUnitId;
    SettingText AndroidAdmobAppID;
    SettingText IOSAdmobAppID;
    bool UseBanner = false;
    TSDK::BannerPosition BannerPosition = TSDK::BannerPosition::Top;
};

struct IronSourceData {
    SettingText AndroidKey;
    SettingText IOSKey;
    SettingText AndroidAdmobAppID;
    SettingText IOSAdmobAppID;
    bool UseBanner = false;
    TSDK::BannerPosition BannerPosition = TSDK::BannerPosition::Top;
};

struct AppsFlyerData {
    SettingText DevKey;
    SettingText IOSAppID;
    bool ApplyToPrefab = false;
};

// The shared part: loading from a resource or from text, and the lookups.
template <class Data>
class ConfigureRecord : public IConfigureData, public Data {
public:
    void BindData() override;
    void StoreData() override {}
    std::vector<PropertyDescriptor> GetProperties() const override;
    std::optional<SettingValue> GetPropertyValue(const std::string& propertyName) const override;

    // Loads from settings text that came from `origin` (named in messages).
    // False, the settings left as they were, when the text holds no JSON object.
    bool BindText(const std::string& text, const std::string& origin);
    const std::string& Resource() const { return _resource; }

protected:
    explicit ConfigureRecord(std::string resource) : _resource(std::move(resource)) {}

private:
    std::string _resource;
};

class MaxConfigureData final : public ConfigureRecord<MaxData> {
public:
    static constexpr const char* ResourceName = "max_conf";
    // Defaults: no key or ad units, the banner shown at the bottom; then
    // the resource is loaded.
    explicit MaxConfigureData(std::string resource = ResourceName);
};

class IronSourceConfigureData final : public ConfigureRecord<IronSourceData> {
public:
    static constexpr const char* ResourceName = "ironsource_conf";
    explicit IronSourceConfigureData(std::string resource = ResourceName);
};

class AppsFlyerConfigureData final : public ConfigureRecord<AppsFlyerData> {
public:
    static constexpr const char* ResourceName = "appsflyer_conf";
    // Defaults: no developer key, the iOS application id "1234567890", applied to the prefab.
    explicit AppsFlyerConfigureData(std::string resource = ResourceName);
};

extern template class ConfigureRecord<MaxData>;
extern template class ConfigureRecord<IronSourceData>;
extern template class ConfigureRecord<AppsFlyerData>;

}  // namespace TSDK
