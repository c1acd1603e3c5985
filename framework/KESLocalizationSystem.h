#pragma once
// Texts by key from a per-language JSON resource ("language/" + Language(),
// content/language/<name>.json):
//     {"items": [{"key": "Level", "translated": "Màn"}, ...]}
// The file is loaded on the first GetText and then kept for the run; a
// missing or unreadable file leaves the map empty, every key comes back as
// it is, and the load is tried again on the next call.
//
// KESTextLocalization, on an object with a label: when created, the label's
// authored text is taken as a key and replaced by its text.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"

class KESLocalizationSystem {
public:
    struct KESLanguageText {
        std::string key;
        std::string translated;
    };
    struct KESLocalLanguage {
        std::vector<KESLanguageText> items;
    };

    static inline std::optional<KESLocalLanguage> localLanguage;
    static inline std::unordered_map<std::string, std::string> localLanguageHasktable;

    static std::string GetText(const std::string& key);
    // "Japanese", "Korean", "Chinese", "Spanish", "Portuguese", "Vietnam" or "English",
    // from the device language (Application::DeviceLanguage).
    static std::string Language();
    // The same for a given system language name.
    static std::string LanguageFor(const std::string& systemLanguage);
    // The seven names Language() answers.
    static const std::vector<std::string>& Languages();

    // Parses a language file; false, with an error naming `origin` and the item, when it is not one.
    static bool Parse(const std::string& text, const std::string& origin, KESLocalLanguage& out);
    // Forgets the loaded file (a change of device language; tests).
    static void Reset();
};

class KESTextLocalization : public engine::Component {
protected:
    void Awake() override;
};
