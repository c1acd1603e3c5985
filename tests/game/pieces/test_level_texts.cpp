// The level's words on screen: the English language file holds each level
// file's title (and the note of every teaching level, and of each later level
// whose note is written) under the level's keys, so a changed level file fails
// here until its texts follow; the player's language picks the text, and a
// level without a note shows none.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "framework/KESLocalizationSystem.h"
#include "game/pieces/BoardText.h"
#include "game/pieces/LevelTexts.h"
#include "platform/Application.h"
#include "platform/Resources.h"
#include "support/TempDir.h"

namespace {

std::map<std::string, std::string> LanguageFile(const std::filesystem::path& content, const std::string& language) {
    std::map<std::string, std::string> texts;
    const auto text = engine::Resources::ReadFile(content / "language" / (language + ".json"));
    KESLocalizationSystem::KESLocalLanguage file;
    if (!text || !KESLocalizationSystem::Parse(*text, language, file)) {
        ADD_FAILURE() << language << " does not read";
        return texts;
    }
    for (const auto& item : file.items) texts[item.key] = item.translated;
    return texts;
}

TEST(LevelTexts, TheEnglishFileHoldsEveryLevelFilesTitleAndItsNote) {
    const std::filesystem::path content = engine::Application::ContentFolder();
    const auto english = LanguageFile(content, "English");
    int levels = 0;
    for (int n = 0;; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "%03d.txt", n);
        const auto text = engine::Resources::ReadFile(content / "levels" / name);
        if (!text) break;
        ++levels;
        BoardText board;
        std::vector<std::string> errors;
        ASSERT_TRUE(ParseBoardText(*text, name, board, errors)) << errors.front();
        EXPECT_FALSE(board.Title.empty()) << name << " has no title";
        const auto title = english.find(LevelTitleKey(n));
        ASSERT_NE(title, english.end()) << LevelTitleKey(n) << " is missing: add \"" << board.Title << "\"";
        EXPECT_EQ(title->second, board.Title) << name;
        const auto note = english.find(LevelNoteKey(n));
        if (n < kLevelsWithNotes) {
            EXPECT_FALSE(board.Notes.empty()) << name << " teaches without a note";
            ASSERT_NE(note, english.end()) << LevelNoteKey(n) << " is missing";
        }
        if (note != english.end()) EXPECT_EQ(note->second, LevelNoteLine(board.Notes)) << name;
    }
    EXPECT_EQ(levels, 100);
    EXPECT_EQ(english.count(LevelTitleKey(levels)), 0u) << "a title for a level that has no file";
}

TEST(LevelTexts, ThePlayersLanguagePicksTheTextAndALevelWithoutANoteShowsNone) {
    const std::filesystem::path content = engine::Application::ContentFolder();
    testing_support::TempDir dir;
    const auto japanese = LanguageFile(content, "Japanese");
    KESLocalizationSystem::Reset();
    ASSERT_TRUE(engine::Application::Init({dir.Path() / "data", content, "ja_JP"}));
    EXPECT_EQ(LevelTitleText(0), japanese.at("LevelTitle0"));
    EXPECT_EQ(LevelNoteText(7), japanese.at("LevelNote7"));
    EXPECT_NE(LevelTitleText(0), "First steps");
    EXPECT_EQ(LevelNoteText(8), japanese.at("LevelNote8"));  // a later level's written note
    int without = kLevelsWithNotes;
    while (japanese.count(LevelNoteKey(without))) ++without;
    EXPECT_EQ(LevelNoteText(without), "") << "level " << without << " has no note";
    EXPECT_EQ(LevelTitleText(100), "");  // no such level: nothing, not the key
    EXPECT_EQ(LevelTitleText(-1), "");
    KESLocalizationSystem::Reset();
    ASSERT_TRUE(engine::Application::Init({dir.Path() / "data", content, "en"}));
    EXPECT_EQ(LevelTitleText(2), "A bite to bridge");
    KESLocalizationSystem::Reset();
}

}  // namespace
