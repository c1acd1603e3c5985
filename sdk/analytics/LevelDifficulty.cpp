/*
 * Maps each difficulty to its reporting word.
 */
#include "sdk/analytics/LevelDifficulty.h"

namespace TSDK {

std::string LevelDifficultyName(LevelDifficulty difficulty) {
    switch (difficulty) {
        case LevelDifficulty::Easy: return "easy";
        case LevelDifficulty::Normal: return "normal";
        case LevelDifficulty::Hard: return "hard";
    }
    // Reached by values cast from outside the enumeration: 7 gives "7".
    return std::to_string(std::int32_t(difficulty));
}

}  // namespace TSDK
