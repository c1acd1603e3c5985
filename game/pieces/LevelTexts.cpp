/*
 * Builds the language keys for a level's title and note from its number and looks up their texts,
 * giving an empty string where there is none.
 */
#include "game/pieces/LevelTexts.h"

#include "framework/KESLocalizationSystem.h"

std::string LevelTitleKey(int level) { return "LevelTitle" + std::to_string(level); }
std::string LevelNoteKey(int level) { return "LevelNote" + std::to_string(level); }

std::string LevelNoteLine(const std::string& notes) {
    std::string line = notes;
    for (char& c : line)
        if (c == '\n') c = ' ';
    return line;
}

namespace {
std::string TextOrNothing(const std::string& key) {
    std::string text = KESLocalizationSystem::GetText(key);
    // A lookup that returns the key itself counts as a missing text.
    return text == key ? std::string() : text;
}
}  // namespace

std::string LevelTitleText(int level) { return level < 0 ? std::string() : TextOrNothing(LevelTitleKey(level)); }

std::string LevelNoteText(int level) {
    return level < 0 ? std::string() : TextOrNothing(LevelNoteKey(level));
}
