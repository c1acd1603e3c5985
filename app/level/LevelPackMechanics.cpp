/*
 * Replays a solution on the solver's rules and names the mechanics that it uses. For each letter
 * the rule check tells what kind of step it is, and Apply tells where worm and rocks come to rest;
 * the difference between the step alone and the resting position shows what fell. That resting
 * position is then the start of the next letter, until the moves end or a step brings no position
 * at rest.
 */
#include "app/level/LevelPack.h"

#include <algorithm>

namespace level_pack {
namespace {

using O = EnumObject;

}  // namespace

std::vector<std::string> Mechanics(const SolverLevel& level, std::string_view moves) {
    // The order must match kNames, and it is also the order of the names returned.
    enum Mechanic {
        Walk,
        Climb,
        Fall,
        Eat,
        ClimbByEating,
        Push,
        PushUp,
        PushedRockFalls,
        RockDrops,
        RockFallsOut,
        RockAsStep,
        RockOntoThorn,
        Thorns,
        FallIntoGate,
        Count
    };
    static constexpr const char* kNames[Count] = {"walk",         "climb",           "fall",
                                                  "eat",          "climb by eating", "push",
                                                  "push up",      "pushed rock falls", "rock drops",
                                                  "rock falls out", "rock as a step",  "rock onto thorn",
                                                  "thorns",       "fall into the gate"};
    bool used[Count] = {};
    // Set from the board alone, whatever the moves do.
    used[Thorns] = !level.Thorns().empty();

    auto onThorn = [&](const Coordinates& c) {
        return std::find(level.Thorns().begin(), level.Thorns().end(), c) != level.Thorns().end();
    };
    auto standsOnRock = [](const SolverPosition& p, const ObjectsMatrixMap& board) {
        for (const Coordinates& s : p.worm)
            if (board.Get(s.x, s.y + 1) == O::Rock) return true;
        return false;
    };

    SolverPosition p = level.Start();
    for (const char letter : moves) {
        const EnumInput input = SolverInput(letter);
        if (input == EnumInput::None) break;
        const ObjectsMatrixMap board = level.Matrix(p);
        const EnumWormStatus answer = SolverCheckRules(input, p.worm, board);
        const SolverMove move = level.Apply(p, input);
        // A blocked letter changes nothing, and the next one is tried from the same position.
        if (move.outcome == SolverMoveOutcome::Blocked || move.outcome == SolverMoveOutcome::Invalid) continue;
        const Coordinates d = DirectionOf(input);
        const Coordinates target(p.worm[0].x + d.x, p.worm[0].y + d.y);

        // The worm right after the step, before any fall.
        std::vector<Coordinates> stepped = p.worm;
        // Eating adds a head and keeps the tail: (3,5) (3,6) eating at (4,5) becomes (4,5) (3,5)
        // (3,6), while a plain step gives (4,5) (3,5).
        if (answer == EnumWormStatus::EatApple) {
            stepped.insert(stepped.begin(), target);
        } else {
            for (std::size_t i = stepped.size() - 1; i > 0; --i) stepped[i] = stepped[i - 1];
            stepped[0] = target;
        }
        if (answer == EnumWormStatus::Move && input != EnumInput::Up) used[Walk] = true;
        if (answer == EnumWormStatus::EatApple) used[input == EnumInput::Up ? ClimbByEating : Eat] = true;
        if (answer == EnumWormStatus::MoveRock) used[input == EnumInput::Up ? PushUp : Push] = true;

        const bool up = answer == EnumWormStatus::Move && input == EnumInput::Up;
        if (move.outcome == SolverMoveOutcome::Won) {
            // A win without the gate at the step's target means the worm fell into it.
            if (board.Get(target) != O::Gate) used[FallIntoGate] = used[Fall] = true;
            if (up) used[Climb] = true;
            break;
        }
        if (move.outcome != SolverMoveOutcome::Rest) break;
        const SolverPosition& next = move.position;
        if (next.worm != stepped) used[Fall] = true;
        // An upward step that falls straight back is no climb.
        if (up && next.worm.front().y <= target.y) used[Climb] = true;
        // Relies on rocks keeping their place in the list from one position to the next.
        for (std::size_t r = 0; r < next.rocks.size(); ++r) {
            const Coordinates& was = p.rocks[r];
            const Coordinates& now = next.rocks[r];
            const bool pushed = answer == EnumWormStatus::MoveRock && was == target;
            const Coordinates pushedTo(was.x + d.x, was.y + d.y);
            // Measured from where the push put the rock: pushed from (5,20) to (6,20) and resting
            // at (6,22), it fell.
            if (pushed && now.y > pushedTo.y) used[PushedRockFalls] = true;
            if (!pushed && now.y > was.y) used[RockDrops] = true;
            // Counted on the crossing only, so a rock already below the last play row does not set
            // it.
            if (now.y > ObjectsMatrixMap::LastPlayRow && was.y <= ObjectsMatrixMap::LastPlayRow) used[RockFallsOut] = true;
            if (onThorn(now)) used[RockOntoThorn] = true;
        }
        if (next.thornsGone != p.thornsGone) used[RockOntoThorn] = true;
        if (standsOnRock(next, level.Matrix(next))) used[RockAsStep] = true;
        p = next;
    }
    std::vector<std::string> names;
    for (int m = 0; m < Count; ++m)
        if (used[m]) names.emplace_back(kNames[m]);
    return names;
}

}  // namespace level_pack
