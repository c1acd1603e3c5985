/*
 * Gives the search's rule questions a plain entry point, handing them to the shared templates or
 * helpers in solver_detail, and translates between direction inputs and move letters.
 */
#include "game/core/Solver.h"
#include "game/core/SolverRules.h"

EnumWormStatus SolverCheckRules(EnumInput input, std::span<const Coordinates> worm, const ObjectsMatrixMap& objects) {
    // An empty worm is answered here as Dead, so the rules below always get at least one cell.
    if (worm.empty()) return EnumWormStatus::Dead;
    return solver_detail::WormRulesOf(input, worm.data(), worm.size(), objects);
}

EnumWormStatus SolverCheckRulesRock(const Coordinates& rock, const ObjectsMatrixMap& objects) {
    return solver_detail::RockRulesOf(rock, objects);
}

char SolverLetter(EnumInput input) {
    switch (input) {
        case EnumInput::Up:
            return 'U';
        case EnumInput::Down:
            return 'D';
        case EnumInput::Left:
            return 'L';
        case EnumInput::Right:
            return 'R';
        default:
            return '?';
    }
}

// Only capitals match: 'u' gives None, which SolverLevel::Play treats as a bad letter.
EnumInput SolverInput(char letter) {
    switch (letter) {
        case 'U':
            return EnumInput::Up;
        case 'D':
            return EnumInput::Down;
        case 'L':
            return EnumInput::Left;
        case 'R':
            return EnumInput::Right;
        default:
            return EnumInput::None;
    }
}
