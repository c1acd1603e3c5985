#pragma once
// The words that go with a level on screen: its title, and its one-line note
// (every teaching level has one; a later level has one once it is written).
// They live in the language files under keys made from the level's number;
// the English text is the level file's own "; title:" and "; notes:" header
// (notes of several lines joined by spaces), and a test keeps the two equal.
#include <string>

// Levels 0 to 7 teach one idea each and all carry a note.
inline constexpr int kLevelsWithNotes = 8;

// "LevelTitle" + n and "LevelNote" + n.
std::string LevelTitleKey(int level);
std::string LevelNoteKey(int level);

// The English text of a level file's header for the language files.
std::string LevelNoteLine(const std::string& notes);

// The title / note in the player's language; empty when the language file has
// none (a level without a note, a level added without its texts).
std::string LevelTitleText(int level);
std::string LevelNoteText(int level);
