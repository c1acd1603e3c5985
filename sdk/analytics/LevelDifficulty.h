#pragma once
// How hard a level is, as analytics reports it.
#include <cstdint>
#include <string>

namespace TSDK {

enum class LevelDifficulty : std::int32_t { Easy = 0, Normal = 1, Hard = 2 };

// The name in lower case, as events write it: "easy", "normal", "hard"
// (another value is written as its number).
std::string LevelDifficultyName(LevelDifficulty difficulty);

}  // namespace TSDK
