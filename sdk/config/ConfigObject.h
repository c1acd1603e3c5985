#pragma once
// The records of the A/B-testing exchange. A value is any JSON value, kept
// as its JSON text ("\"text\"", "3", "true", "null").
#include <optional>
#include <string>
#include <vector>

struct ConfigObject {
    std::string Name;
    std::string Value = "null";
    bool operator==(const ConfigObject&) const = default;
    // The value as plain text: a JSON text without its quotes, anything else
    // as its JSON ("3", "true").
    std::string ValueText() const;
};

struct ReceiveConfigObject {
    std::string Name;
    std::string Value = "null";
    bool AbTesting = false;
    bool operator==(const ReceiveConfigObject&) const = default;
};

// The gateway's answer, and what is stored of it for the next start.
struct ReceiveConfig {
    std::optional<std::string> RunningAbTesting;
    std::vector<ReceiveConfigObject> Configs;

    // Reads an answer. Keys match whatever their case ("configs", "NAME");
    // an absent or null "Configs" is an empty list, an absent "AbTesting"
    // false, an absent "Value" null. False, with `error` naming `origin` and
    // the field, for text that is not such an object.
    static bool Parse(const std::string& text, const std::string& origin, ReceiveConfig& out, std::string& error);
    // The JSON text Parse reads back.
    std::string ToJson() const;
};
