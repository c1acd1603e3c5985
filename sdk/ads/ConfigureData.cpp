/*
 * Fills typed settings records from JSON resources and lets callers read them by property name.
 * One table per record pairs each name with a pointer to its member, and the same table drives
 * reading, listing and lookup, so a new setting needs a member and one table row. A record's
 * constructor sets its built-in values and then binds its resource. If the resource cannot be
 * found, read or parsed as an object, those values stay; otherwise the whole record is replaced.
 */
#include "sdk/ads/ConfigureData.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace TSDK {
namespace {

using nlohmann::json;

// The alternative held also tells the setting's type, so the tables need no separate type column.
template <class Data>
using Member = std::variant<SettingText Data::*, bool Data::*, BannerPosition Data::*>;

template <class Data>
struct Field {
    // Serves both as the JSON key and as the property name, matched exactly, including case.
    const char* name;
    Member<Data> member;
};

// The fixed name-to-member tables, in the records' order.
template <class Data>
struct Fields;

template <>
struct Fields<MaxData> {
    static constexpr Field<MaxData> list[] = {
        {"SDKKey", &MaxData::SDKKey},
        {"BannerAdUnitId", &MaxData::BannerAdUnitId},
        {"InterstitialAdUnitId", &MaxData::InterstitialAdUnitId},
        {"RewardedAdUnitId", &MaxData::RewardedAdUnitId},
        {"AndroidAdmobAppID", &MaxData::AndroidAdmobAppID},
        {"IOSAdmobAppID", &MaxData::IOSAdmobAppID},
        {"UseBanner", &MaxData::UseBanner},
        {"BannerPosition", &MaxData::BannerPosition},
    };
};

template <>
struct Fields<IronSourceData> {
    static constexpr Field<IronSourceData> list[] = {
        {"AndroidKey", &IronSourceData::AndroidKey},
        {"IOSKey", &IronSourceData::IOSKey},
        {"AndroidAdmobAppID", &IronSourceData::AndroidAdmobAppID},
        {"IOSAdmobAppID", &IronSourceData::IOSAdmobAppID},
        {"UseBanner", &IronSourceData::UseBanner},
        {"BannerPosition", &IronSourceData::BannerPosition},
    };
};

template <>
struct Fields<AppsFlyerData> {
    static constexpr Field<AppsFlyerData> list[] = {
        {"DevKey", &AppsFlyerData::DevKey},
        {"IOSAppID", &AppsFlyerData::IOSAppID},
        {"ApplyToPrefab", &AppsFlyerData::ApplyToPrefab},
    };
};

// Reads one field of the object into `data`: a missing key gives the zero
// value; a value of the wrong type gives it too, with a warning that names
// the field (never its value: some are keys).
template <class Data>
void ReadField(const json& object, const Field<Data>& field, Data& data, const std::string& origin) {
    auto wrong = [&](const char* expected) {
        engine::Log::Warning(origin + ": \"" + field.name + "\" is not " + expected + "; it is read as unset");
    };
    const auto it = object.find(field.name);
    // An explicit JSON null counts as a missing key and so gives no warning.
    const bool present = it != object.end() && !it->is_null();
    if (auto text = std::get_if<SettingText Data::*>(&field.member)) {
        // `text` points to the member pointer inside the variant: the inner * fetches that pointer
        // and .* applies it to `data`.
        data.**text = std::nullopt;
        if (!present) return;
        if (it->is_string())
            data.**text = it->template get<std::string>();
        else
            wrong("text");
    } else if (auto flag = std::get_if<bool Data::*>(&field.member)) {
        data.**flag = false;
        if (!present) return;
        if (it->is_boolean())
            data.**flag = it->template get<bool>();
        else
            wrong("true or false");
    } else if (auto position = std::get_if<BannerPosition Data::*>(&field.member)) {
        data.**position = BannerPosition::Top;
        if (!present) return;
        // Accepts integers that fit in 32 signed bits. Unsigned values are tested in their own
        // type, because 18446744073709551615 would turn into -1 as a signed 64-bit number and
        // pass. So 1 is taken, while 1.0 and 3000000000 give the warning and leave Top.
        const bool whole = it->is_number_integer() &&
                           (it->is_number_unsigned() ? it->template get<std::uint64_t>() <=
                                                           std::uint64_t(std::numeric_limits<std::int32_t>::max())
                                                     : it->template get<std::int64_t>() >=
                                                               std::numeric_limits<std::int32_t>::min() &&
                                                           it->template get<std::int64_t>() <=
                                                               std::numeric_limits<std::int32_t>::max());
        if (whole)
            data.**position = BannerPosition(std::int32_t(it->template get<std::int64_t>()));
        else
            wrong("a whole number (0 top, 1 bottom)");
    }
}

}  // namespace

// Replaces the record with the settings in `text`, or returns false and leaves it untouched. A
// field of the wrong type does not make it fail.
template <class Data>
bool ConfigureRecord<Data>::BindText(const std::string& text, const std::string& origin) {
    json root;
    if (!engine::Resources::ParseJson(text, origin, root)) return false;  // the reader names line and column
    if (!root.is_object()) {
        engine::Log::Warning(origin + ": expected a JSON object; keeping the built-in settings");
        return false;
    }
    // Read into a separate object, not over the current values. A key missing from a valid file
    // therefore gives the zero value and not the built-in one: without "UseBanner" the flag
    // becomes false even where the constructor set true.
    Data loaded;
    for (const Field<Data>& field : Fields<Data>::list) ReadField(root, field, loaded, origin);
    // Assigns only the data part; the resource name stays.
    static_cast<Data&>(*this) = loaded;
    return true;
}

template <class Data>
void ConfigureRecord<Data>::BindData() {
    const std::filesystem::path file = engine::Resources::Find(_resource, ".json");
    if (file.empty()) return;  // a warning names the missing resource
    const std::optional<std::string> text = engine::Resources::ReadFile(file);
    if (!text) {
        engine::Log::Warning("Settings: cannot read the resource \"" + _resource + "\"");
        return;
    }
    BindText(*text, _resource);
}

// Lists name and type in table order, without values.
template <class Data>
std::vector<PropertyDescriptor> ConfigureRecord<Data>::GetProperties() const {
    std::vector<PropertyDescriptor> out;
    for (const Field<Data>& field : Fields<Data>::list) {
        const SettingType type = std::holds_alternative<SettingText Data::*>(field.member) ? SettingType::Text
                                 : std::holds_alternative<bool Data::*>(field.member)     ? SettingType::Bool
                                                                                          : SettingType::BannerPosition;
        out.push_back({field.name, type});
    }
    return out;
}

// Searches the table from the start. An unknown name gives nullopt, while a known text that is
// unset gives a value holding an empty SettingText, so callers must check both levels.
template <class Data>
std::optional<SettingValue> ConfigureRecord<Data>::GetPropertyValue(const std::string& propertyName) const {
    const Data& data = *this;
    for (const Field<Data>& field : Fields<Data>::list) {
        if (propertyName != field.name) continue;
        // The visitor is instantiated for each member type, and the result carries the setting's
        // own type.
        return std::visit([&](auto member) { return SettingValue(data.*member); }, field.member);
    }
    return std::nullopt;
}

// The member templates are defined in this source file, so each record type must be instantiated
// here for other files to link. A new record type needs such a line and its own Fields table.
template class ConfigureRecord<MaxData>;
template class ConfigureRecord<IronSourceData>;
template class ConfigureRecord<AppsFlyerData>;

MaxConfigureData::MaxConfigureData(std::string resource) : ConfigureRecord(std::move(resource)) {
    // The built-in values come before BindData; set after it, they would overwrite what the
    // resource says.
    UseBanner = true;
    // The qualification is needed because the inherited member of the same name hides the enum.
    BannerPosition = TSDK::BannerPosition::Bottom;
    BindData();
}

IronSourceConfigureData::IronSourceConfigureData(std::string resource) : ConfigureRecord(std::move(resource)) {
    UseBanner = true;
    BannerPosition = TSDK::BannerPosition::Bottom;
    BindData();
}

AppsFlyerConfigureData::AppsFlyerConfigureData(std::string resource) : ConfigureRecord(std::move(resource)) {
    // These values last only when binding fails; a valid file without the keys leaves the id unset
    // and the flag false.
    IOSAppID = "1234567890";
    ApplyToPrefab = true;
    BindData();
}

}  // namespace TSDK
