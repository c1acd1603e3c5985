// The settings records and their JSON files.
#include <gtest/gtest.h>

#include <regex>

#include "platform/Log.h"
#include "sdk/ads/ConfigureData.h"

using namespace TSDK;

namespace {
// The record's settings as they load from that text.
MaxConfigureData MaxFrom(const std::string& text) {
    // Starts from the built-in defaults, so an expected value that differs from them must come
    // from binding `text`.
    MaxConfigureData data("no_such_settings_resource");
    data.BindText(text, "max_conf");
    return data;
}
}  // namespace

// A missing resource is not fatal: the record keeps its defaults and a warning names the resource.
// The SDK key has no default and stays unset.
TEST(ConfigureData, WithoutAResourceTheBuiltInDefaultsStay) {
    engine::Log::Clear();
    const MaxConfigureData max("no_such_settings_resource");
    EXPECT_TRUE(max.UseBanner);
    EXPECT_EQ(max.BannerPosition, BannerPosition::Bottom);
    EXPECT_FALSE(max.SDKKey.has_value());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "no_such_settings_resource"));
    const AppsFlyerConfigureData flyer("no_such_settings_resource");
    EXPECT_EQ(flyer.IOSAppID, "1234567890");
    EXPECT_TRUE(flyer.ApplyToPrefab);
    const IronSourceConfigureData iron("no_such_settings_resource");
    EXPECT_TRUE(iron.UseBanner);
    EXPECT_EQ(iron.BannerPosition, BannerPosition::Bottom);
}

// Binding replaces the record as a whole and does not merge into the defaults. A key that is
// absent becomes false, the top position or no text, so a settings file has to name everything it
// wants kept.
TEST(ConfigureData, AnObjectOverwritesEverySettingAndAMissingKeyGivesItsZero) {
    const MaxConfigureData empty = MaxFrom("{}");
    EXPECT_FALSE(empty.UseBanner);  // not the default true
    EXPECT_EQ(empty.BannerPosition, BannerPosition::Top);
    EXPECT_FALSE(empty.BannerAdUnitId.has_value());

    const MaxConfigureData some = MaxFrom(R"({"BannerAdUnitId": "b1", "UseBanner": true})");
    EXPECT_EQ(some.BannerAdUnitId, "b1");
    EXPECT_TRUE(some.UseBanner);
    EXPECT_EQ(some.BannerPosition, BannerPosition::Top);  // no "BannerPosition": the top
    EXPECT_EQ(MaxFrom(R"({"BannerPosition": 1})").UseBanner, false);  // no "UseBanner": no banner
    // A position outside the known ones is kept as the number given, neither clamped nor refused;
    // the code that makes the banner has to cope with it.
    EXPECT_EQ(MaxFrom(R"({"BannerPosition": 7})").BannerPosition, BannerPosition(7));
    EXPECT_FALSE(MaxFrom(R"({"SDKKey": null})").SDKKey.has_value());

    AppsFlyerConfigureData flyer("no_such_settings_resource");
    // Even the app id and the flag that had defaults are cleared, because the object names only
    // "DevKey".
    ASSERT_TRUE(flyer.BindText(R"({"DevKey": "k"})", "appsflyer_conf"));
    EXPECT_FALSE(flyer.IOSAppID.has_value());
    EXPECT_FALSE(flyer.ApplyToPrefab);
}

TEST(ConfigureData, TextWithoutAnObjectKeepsTheDefaults) {
    // Empty text, valid JSON of other kinds and an object cut off after a key. An array that
    // contains an object does not count as an object.
    for (const char* text : {"", "null", "[]", "[{}]", "3", "\"max\"", "{\"UseBanner\": "}) {
        MaxConfigureData data("no_such_settings_resource");
        // Set by hand before binding, to show that a failed bind leaves the values already in the
        // record alone and does not reset them.
        data.BannerAdUnitId = "kept";
        EXPECT_FALSE(data.BindText(text, "max_conf")) << text;
        EXPECT_TRUE(data.UseBanner) << text;
        EXPECT_EQ(data.BannerPosition, BannerPosition::Bottom) << text;
        EXPECT_EQ(data.BannerAdUnitId, "kept") << text;
    }
}

// One bad entry does not spoil the rest: it reads as if it were missing, the warning names its
// key, and the other settings still load.
TEST(ConfigureData, AWrongTypeReadsAsUnsetAndIsNamedWithoutItsValue) {
    engine::Log::Clear();
    const MaxConfigureData data = MaxFrom(
        R"({"SDKKey": 12345678, "UseBanner": "s3cr3t-value", "BannerPosition": 1.5, "RewardedAdUnitId": "r"})");
    EXPECT_FALSE(data.SDKKey.has_value());
    EXPECT_FALSE(data.UseBanner);
    // 1.5 is not cut down to 1, which would be the bottom; it counts as unset and so gives the
    // top.
    EXPECT_EQ(data.BannerPosition, BannerPosition::Top);
    EXPECT_EQ(data.RewardedAdUnitId, "r");
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "max_conf: \"SDKKey\" is not text"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "max_conf: \"UseBanner\" is not true or false"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "\"BannerPosition\" is not a whole number"));
    // A settings value may be a key, so warnings must not contain it, even when its type is wrong.
    EXPECT_FALSE(engine::Log::Contains("s3cr3t-value"));
    EXPECT_FALSE(engine::Log::Contains("12345678"));
}

TEST(ConfigureData, SettingsAreReadByTheirExactNames) {
    const MaxConfigureData data = MaxFrom(R"({"InterstitialAdUnitId": "i", "UseBanner": true, "BannerPosition": 1})");
    std::vector<std::string> names;
    for (const PropertyDescriptor& p : data.GetProperties()) names.push_back(p.name);
    // The order is fixed as well as the names; the lookup by index below relies on "UseBanner"
    // being the seventh entry.
    EXPECT_EQ(names, (std::vector<std::string>{"SDKKey", "BannerAdUnitId", "InterstitialAdUnitId", "RewardedAdUnitId",
                                               "AndroidAdmobAppID", "IOSAdmobAppID", "UseBanner", "BannerPosition"}));
    EXPECT_EQ(data.GetProperties()[6].type, SettingType::Bool);
    EXPECT_EQ(data.GetPropertyValue("InterstitialAdUnitId"), SettingValue(SettingText("i")));
    // A known setting that is unset still gives a result, one that holds empty optional text. An
    // unknown name gives no result at all, as the last two checks show.
    EXPECT_EQ(data.GetPropertyValue("SDKKey"), SettingValue(SettingText()));
    EXPECT_EQ(data.GetPropertyValue("UseBanner"), SettingValue(true));
    EXPECT_EQ(data.GetPropertyValue("BannerPosition"), SettingValue(BannerPosition::Bottom));
    // Names are case-sensitive, so a small first letter finds nothing.
    EXPECT_FALSE(data.GetPropertyValue("useBanner").has_value());
    // "DevKey" belongs to the AppsFlyer record and is unknown to this one.
    EXPECT_FALSE(data.GetPropertyValue("DevKey").has_value());
}

TEST(ConfigureData, TheShippedFilesHoldTheKeysInTheirForms) {
    engine::Log::Clear();
    // Built without a resource name, so each record loads its own default one.
    const MaxConfigureData max;
    const IronSourceConfigureData iron;
    const AppsFlyerConfigureData flyer;
    // No warning or error means that every file was found and no entry had the wrong type.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning) + engine::Log::Count(engine::LogLevel::Error), 0);
    const std::regex admob("ca-app-pub-[0-9]{16}~[0-9]{10}");
    for (const SettingText& id : {max.AndroidAdmobAppID, max.IOSAdmobAppID, iron.AndroidAdmobAppID, iron.IOSAdmobAppID}) {
        ASSERT_TRUE(id.has_value());
        // regex_match needs the whole text to fit, so stray spaces or extra characters around an
        // id fail too.
        EXPECT_TRUE(std::regex_match(*id, admob)) << *id;
    }
    EXPECT_TRUE(max.UseBanner);
    EXPECT_EQ(max.BannerPosition, BannerPosition::Bottom);
    // Tests only that each value is present; an empty text would pass as well.
    EXPECT_TRUE(max.SDKKey && max.BannerAdUnitId && max.InterstitialAdUnitId && max.RewardedAdUnitId);
    ASSERT_TRUE(iron.AndroidKey && iron.IOSKey);
    EXPECT_TRUE(std::regex_match(*iron.AndroidKey, std::regex("[0-9a-f]{9}")));
    // Both platforms are expected to share one key, so changing only one of them fails here.
    EXPECT_EQ(iron.IOSKey, iron.AndroidKey);
    ASSERT_TRUE(flyer.DevKey);
    EXPECT_TRUE(std::regex_match(*flyer.DevKey, std::regex("[0-9A-Za-z]{22}")));
    EXPECT_EQ(flyer.IOSAppID, "1234567890");
}
