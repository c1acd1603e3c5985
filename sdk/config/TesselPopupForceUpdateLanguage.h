#pragma once
// The update popup's texts per device language, an authored data asset
// ("Sdk/TesselPopupForceUpdateLanguage"):
//   { "localizeInfos": [ { "Language": "English", "Cancel": "...", "Update": "...", "Title": "..." }, ... ] }
// Language is the device language as the engine names it ("English",
// "Vietnamese", "Japanese", ...).
#include <optional>
#include <string>
#include <vector>

struct LocalizeInfo {
    std::string Language;
    std::string Cancel;
    std::string Update;
    std::string Title;
};

struct TesselPopupForceUpdateLanguage {
    static constexpr const char* ResourceName = "Sdk/TesselPopupForceUpdateLanguage";
    std::vector<LocalizeInfo> localizeInfos;

    // Loads the asset; nothing (after an error naming the resource and the
    // entry) when it is missing or malformed.
    static std::optional<TesselPopupForceUpdateLanguage> Load();
    // Reads the asset's text that came from `origin`, named in the errors.
    static std::optional<TesselPopupForceUpdateLanguage> Parse(const std::string& text, const std::string& origin);
    // The first entry for exactly that language name (case matters), or null.
    const LocalizeInfo* Find(const std::string& language) const;
};
