#pragma once
// Settings records of the outside services, each loaded from a JSON settings
// resource of the content folder, and read by setting name.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace TSDK {

enum class BannerPosition : std::int32_t { Top = 0, Bottom = 1 };

// A text setting; nullopt is absent text.
using SettingText = std::optional<std::string>;
// One setting's value: text, a switch or a banner position.
using SettingValue = std::variant<SettingText, bool, BannerPosition>;

enum class SettingType { Text, Bool, BannerPosition };

struct PropertyDescriptor {
    std::string name;  // the setting's name, which is also its JSON key
    SettingType type;
};

class IConfigureData {
public:
    virtual ~IConfigureData() = default;
    // Loads the record from its settings resource (every record does so when
    // it is made). A resource that holds a JSON object overwrites every
    // setting: a key the object lacks gives absent text, false or Top. A
    // resource that is missing or holds no object keeps the defaults.
    virtual void BindData() = 0;
    // Nothing at run time (the authoring tools write the files).
    virtual void StoreData() = 0;
    // The record's settings, in order.
    virtual std::vector<PropertyDescriptor> GetProperties() const = 0;
    // The setting of exactly that name, or nothing when the record has none.
    virtual std::optional<SettingValue> GetPropertyValue(const std::string& propertyName) const = 0;
};

}  // namespace TSDK
