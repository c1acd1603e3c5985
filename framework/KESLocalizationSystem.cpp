/*
 * Turns a key into text for the device's language. The language name picks a resource, Parse reads
 * it into a list, and GetText indexes that list in a static map shared by all callers.
 * KESTextLocalization sends its label through the same lookup.
 */
#include "framework/KESLocalizationSystem.h"

#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/ui/Widgets.h"

// Matches exact names, so an unknown or empty one gives English. The result is also the file name:
// "Vietnamese" loads language/Vietnam.
std::string KESLocalizationSystem::LanguageFor(const std::string& system) {
    if (system == "Japanese") return "Japanese";
    if (system == "Korean") return "Korean";
    if (system == "Chinese" || system == "ChineseSimplified" || system == "ChineseTraditional") return "Chinese";
    if (system == "Spanish") return "Spanish";
    if (system == "Portuguese") return "Portuguese";
    if (system == "Vietnamese") return "Vietnam";
    return "English";
}

std::string KESLocalizationSystem::Language() { return LanguageFor(engine::Application::DeviceLanguage()); }

const std::vector<std::string>& KESLocalizationSystem::Languages() {
    static const std::vector<std::string> names = {"English", "Japanese", "Korean", "Chinese",
                                                   "Spanish", "Portuguese", "Vietnam"};
    return names;
}

// One bad item refuses the whole file. Items gather in a local value, so out is untouched on
// failure. An empty list is accepted.
bool KESLocalizationSystem::Parse(const std::string& text, const std::string& origin, KESLocalLanguage& out) {
    nlohmann::json j;
    if (!engine::Resources::ParseJson(text, origin, j)) return false;
    auto items = j.is_object() ? j.find("items") : j.end();
    if (!j.is_object() || items == j.end() || !items->is_array()) {
        engine::Log::Error("Language file \"" + origin + "\": \"items\" must be a list");
        return false;
    }
    KESLocalLanguage parsed;
    // Counts from 0, so an error in the second entry names item 1.
    int index = 0;
    for (const auto& item : *items) {
        if (!item.is_object() || !item.contains("key") || !item["key"].is_string() || !item.contains("translated") ||
            !item["translated"].is_string()) {
            engine::Log::Error("Language file \"" + origin + "\", item " + std::to_string(index) +
                               ": needs the texts \"key\" and \"translated\"");
            return false;
        }
        parsed.items.push_back({item["key"].get<std::string>(), item["translated"].get<std::string>()});
        ++index;
    }
    out = std::move(parsed);
    return true;
}

std::string KESLocalizationSystem::GetText(const std::string& key) {
    engine::Log::Info("_" + key);
    // The optional marks the file as loaded, not the map: a valid file with no items is not read
    // again.
    if (!localLanguage) {
        const std::string resource = "language/" + Language();
        const auto file = engine::Resources::Find(resource, ".json", true);
        const auto text = file.empty() ? std::nullopt : engine::Resources::ReadFile(file);
        KESLocalLanguage parsed;
        if (text && Parse(*text, resource, parsed)) {
            localLanguage = std::move(parsed);
            localLanguageHasktable = {};
            // A key given twice keeps its first text.
            for (const auto& item : localLanguage->items) localLanguageHasktable.try_emplace(item.key, item.translated);
        }
    }
    auto it = localLanguageHasktable.find(key);
    return it == localLanguageHasktable.end() ? key : it->second;
}

// Emptying the optional makes the next GetText load again.
void KESLocalizationSystem::Reset() {
    localLanguage.reset();
    localLanguageHasktable.clear();
}

void KESTextLocalization::Awake() {
    // The translation overwrites the key, so a later Reset does not change a label already
    // translated.
    if (auto* label = GetComponent<engine::ui::Label>()) label->text = KESLocalizationSystem::GetText(label->text);
}
