// The solver's model of one move, frame by frame, and the search built on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "BoardPicture.h"
#include "game/core/SegmentOrder.h"
#include "game/core/Solver.h"
#include "game/core/SolverRunner.h"
#include "game/core/SolverSpace.h"
#include "game/core/TUVRules.h"
#include "platform/Log.h"

namespace {

using Outcome = SolverMoveOutcome;
using O = EnumObject;

const char* Name(Outcome o) {
    switch (o) {
        case Outcome::Blocked:
            return "Blocked";
        case Outcome::Rest:
            return "Rest";
        case Outcome::Won:
            return "Won";
        case Outcome::Lost:
            return "Lost";
        case Outcome::Invalid:
            return "Invalid";
    }
    return "?";
}

// A board drawn as a picture (see BoardPicture.h). The digits must number the
// worm the way board control orders it, head (0) at the greatest x, then y.
BoardPicture Drawn(const std::vector<std::string>& picture, Coordinates origin) {
    BoardPicture board = Picture(picture, origin);
    EXPECT_EQ(OrderWormCells(board.objects).cells, board.worm) << "the digits are not the game's segment order";
    return board;
}

SolverLevel LevelOf(const std::vector<std::string>& picture, Coordinates origin = {2, 20}) {
    std::string error;
    std::optional<SolverLevel> level = SolverLevel::FromBoard(Drawn(picture, origin).objects, &error);
    EXPECT_TRUE(level) << error;
    return level.value();
}

// The position after playing `moves`, each expected to come to rest.
SolverPosition After(const SolverLevel& level, const std::string& moves) {
    SolverPosition position = level.Start();
    for (char letter : moves) {
        SolverMove move = level.Apply(position, SolverInput(letter));
        EXPECT_EQ(move.outcome, Outcome::Rest) << "prefix move " << letter << " gave " << Name(move.outcome);
        position = move.position;
    }
    return position;
}

// ---- The rule answers ------------------------------------------------------------

// The search reads the rules straight off the board; they must answer as the rule
// engine does, for every input, on boards and worms of every kind, the board's
// edges and the fall-out band included.
TEST(SolverRules, AnswerAsTheRuleEngine) {
    std::mt19937 random(11);
    const EnumObject kinds[] = {O::None, O::None, O::None, O::None, O::Apple, O::Earth,
                                O::Earth, O::Rock, O::Rock, O::Gate, O::Thorn};
    const EnumInput inputs[] = {EnumInput::None, EnumInput::Up,    EnumInput::Down,
                                EnumInput::Left, EnumInput::Right, EnumInput::Full};
    int compared = 0;
    for (int round = 0; round < 300; ++round) {
        // A small random patch somewhere on the board, often at an edge or low down.
        ObjectsMatrixMap objects;
        const int x0 = int(random() % 3) == 0 ? 0 : int(random() % 16);
        const int y0 = int(random() % 3) == 0 ? 37 : int(random() % 38);
        for (int x = x0; x < std::min(x0 + 7, ObjectsMatrixMap::Width); ++x)
            for (int y = y0; y < std::min(y0 + 8, ObjectsMatrixMap::Height); ++y)
                objects.Set(x, y, kinds[random() % std::size(kinds)]);
        // A worm that wanders from a random cell of the patch, on Worm cells.
        std::vector<Coordinates> worm = {{x0 + int(random() % 7), y0 + int(random() % 8)}};
        const std::size_t length = 1 + random() % 6;
        while (worm.size() < length) {
            const Coordinates step = DirectionOf(EnumInput(1 + random() % 4));
            const Coordinates next{worm.back().x + step.x, worm.back().y + step.y};
            if (!ObjectsMatrixMap::Contains(next) || std::find(worm.begin(), worm.end(), next) != worm.end()) break;
            worm.push_back(next);
        }
        if (!ObjectsMatrixMap::Contains(worm[0])) continue;
        for (const Coordinates& c : worm) objects.Set(c, O::Worm);
        if (random() % 4 == 0) objects.Set(worm[0], O::Thorn);  // as the head stands after stepping on one
        for (EnumInput input : inputs) {
            ASSERT_EQ(SolverCheckRules(input, worm, objects),
                      TUVRules::CheckRules(input, {worm, O::Worm}, objects))
                << "round " << round << ", input " << int(input);
            ++compared;
        }
        for (int x = x0; x < std::min(x0 + 7, ObjectsMatrixMap::Width); ++x) {
            for (int y = y0; y < std::min(y0 + 8, ObjectsMatrixMap::Height); ++y) {
                const std::vector<Coordinates> rock = {{x, y}};
                ASSERT_EQ(SolverCheckRulesRock(rock[0], objects), TUVRules::CheckRulesRock({rock, O::Rock}, objects))
                    << "round " << round << ", rock (" << x << ", " << y << ")";
            }
        }
    }
    EXPECT_GT(compared, 1500);
    engine::Log::Clear();
}

// ---- One move ------------------------------------------------------------------

struct MoveCase {
    const char* name;
    std::vector<std::string> before;
    std::string prefix;  // moves played first, each coming to rest
    char press;
    Outcome outcome;
    int frames;                      // frame of rest, win or loss; the press is frame 0
    std::vector<std::string> after;  // the board at rest (Rest only)
    Coordinates origin = {2, 20};
};

void CheckMove(const MoveCase& c) {
    SCOPED_TRACE(c.name);
    const SolverLevel level = LevelOf(c.before, c.origin);
    const SolverPosition from = After(level, c.prefix);
    const SolverMove move = level.Apply(from, SolverInput(c.press));
    EXPECT_EQ(Name(move.outcome), std::string(Name(c.outcome)));
    EXPECT_EQ(move.frames, c.frames);
    if (c.outcome == Outcome::Rest) {
        const BoardPicture expected = Drawn(c.after, c.origin);
        EXPECT_EQ(move.position.worm, expected.worm);
        EXPECT_TRUE(move.board == expected.objects) << "the board at rest differs from the picture";
        EXPECT_TRUE(level.Matrix(move.position) == move.board) << "the position does not rebuild its board";
    } else if (c.outcome == Outcome::Blocked) {
        EXPECT_EQ(move.position, from);
    }
}

TEST(SolverMove, StepsGrowthAndEndings) {
    const MoveCase cases[] = {
        {"a plain step on the floor rests when the lock opens, 0.12 s on",
         {"EEEEEE", "E10..E", "EEEEEE"}, "", 'R', Outcome::Rest, 8,
         {"EEEEEE", "E.10.E", "EEEEEE"}},
        {"stepping onto the gate wins in the step's own update",
         {"EEEEE", "E10GE", "EEEEE"}, "", 'R', Outcome::Won, 0, {}},
        {"stepping onto a thorn loses in the step's own update",
         {"EEEEEE", "E10T.E", "EEEEEE"}, "", 'R', Outcome::Lost, 0, {}},
        {"a step into a dead end loses at the check 0.1 s later",
         {"EEEEE", "E10.E", "EEEEE"}, "", 'R', Outcome::Lost, 6, {}},
        {"eating puts the new segment in the cell the head left",
         {"EEEEEE", "E10A.E", "EEEEEE"}, "", 'R', Outcome::Rest, 8,
         {"EEEEEE", "E210.E", "EEEEEE"}},
        {"a straight vertical worm cannot eat the apple above its head",
         {"E.AE", "E..E", "E10E", "EEEE"}, "U", 'U', Outcome::Blocked, 0, {}},
        {"a worm hanging in the air answers Fall to a button, and nothing moves",
         {"......", ".10...", "......"}, "", 'R', Outcome::Blocked, 0, {}},
        {"a step off a ledge falls one row every 0.1 s and rests 0.12 s after the last",
         {"E10...E", "EEE...E", "E.....E", "E.....E", "EEEEEEE"}, "R", 'R', Outcome::Rest, 26,
         {"E.....E", "EEE...E", "E.....E", "E..10.E", "EEEEEEE"}},
        {"a fall that lands a segment on a thorn loses in that row's update",
         {"E10..E", "EEE..E", "E..T.E", "EEEEEE"}, "R", 'R', Outcome::Lost, 12, {}},
        {"falling past row 42 loses in the update of the row that reaches row 43",
         {"......", "..10..", "..EE.."}, "R", 'R', Outcome::Lost, 12, {}, {8, 40}},
    };
    for (const MoveCase& c : cases) CheckMove(c);
}

TEST(SolverMove, RocksAndTheirTiming) {
    const MoveCase cases[] = {
        {"a pushed rock falls into a hole one row per 0.1 s check",
         {"E10R...E", "EEEE.EEE", "EEEEEEEE"}, "", 'R', Outcome::Rest, 12,
         {"E.10...E", "EEEEREEE", "EEEEEEEE"}},
        {"a rock resting on the worm falls once the worm has left",
         {"ER...E", "E10..E", "EEEEEE"}, "", 'R', Outcome::Rest, 12,
         {"E....E", "ER10.E", "EEEEEE"}},
        {"a rock pushed off a thorn leaves the cell empty, and the head enters it safely",
         {"EE.EEEEE", "E10RT..E", "EEEEEEEE"}, "R", 'R', Outcome::Rest, 8,
         {"EE.EEEEE", "E..10R.E", "EEEEEEEE"}},
        // Rock checks are started in board order, the upper rock of a column first:
        // it still finds the lower one under it, so only the lower one falls.
        {"of two stacked rocks in the air only the lower falls, and the upper hangs",
         {"E......E", "E....R.E", "E....R.E", "E......E", "E......E", "E10....E", "EEEEEEEE"}, "", 'R',
         Outcome::Rest, 24,
         {"E......E", "E....R.E", "E......E", "E......E", "E......E", "E.10.R.E", "EEEEEEEE"}},
        {"the hanging rock falls at the next step's check",
         {"E......E", "E....R.E", "E....R.E", "E......E", "E......E", "E10....E", "EEEEEEEE"}, "R", 'R',
         Outcome::Rest, 24,
         {"E......E", "E......E", "E......E", "E......E", "E....R.E", "E..10R.E", "EEEEEEEE"}},
        // The rock's check was started before the worm's in the same frame, so the rock
        // drops first and the worm then finds nothing under it: both fall together.
        {"a rock under the worm drops before the worm's check of the same frame",
         {".......", ".......", "...10..", "....R..", ".......", ".......", ".......", ".......", "EEEEEEE"},
         "", 'R', Outcome::Rest, 32,
         {".......", ".......", ".......", ".......", ".......", ".......", "....10.", "....R..", "EEEEEEE"},
         {2, 10}},
        // Each fall row of the worm starts one more check on every rock, so a rock that
        // fell while the worm fell once drops two rows per 0.1 s from then on.
        {"every fall row of the worm adds a check that drops a falling rock once more",
         {".......", ".......", "...10..", "....R..", ".....E.", ".......", ".......", ".......", ".......",
          ".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......",
          ".......", ".......", "EEEEEEE"},
         "", 'R', Outcome::Rest, 60,
         {".......", ".......", ".......", "....10.", ".....E.", ".......", ".......", ".......", ".......",
          ".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......",
          ".......", "....R..", "EEEEEEE"},
         {2, 10}},
    };
    for (const MoveCase& c : cases) CheckMove(c);
}

TEST(SolverMove, ThornUnderAPushedRockCountsAsGone) {
    // The cell above the head is open: a rock with a thorn beyond it is a wall to
    // the boxed-in test, so without it the worm would be boxed in at the press.
    const SolverLevel level = LevelOf({"EE.EEEEE", "E10RT..E", "EEEEEEEE"});
    ASSERT_EQ(level.Thorns().size(), 1u);
    EXPECT_EQ(After(level, "R").thornsGone, std::vector<bool>{true});
    EXPECT_EQ(After(level, "RR").thornsGone, std::vector<bool>{true});
}

TEST(SolverMove, APositionOfAnotherLevelIsRefused) {
    const SolverLevel level = LevelOf({"EEEEEE", "E10A.E", "EEEEEE"});
    SolverPosition grown = level.Start();
    grown.worm.insert(grown.worm.begin(), Coordinates{4, 21});  // longer, but no apple eaten
    EXPECT_EQ(level.Apply(grown, EnumInput::Right).outcome, Outcome::Invalid);
    SolverPosition broken = level.Start();
    broken.worm[1] = {1, 25};  // not a side neighbour of the head
    EXPECT_EQ(level.Apply(broken, EnumInput::Left).outcome, Outcome::Invalid);
    SolverPosition off = level.Start();
    off.rocks.push_back({4, 20});  // the level has no rock
    EXPECT_EQ(level.Apply(off, EnumInput::Left).outcome, Outcome::Invalid);
}

// Random presses on busy boards: every position at rest, unpacked or packed, must
// rebuild exactly the board the move left behind, which is what the search's
// deduplication relies on.
TEST(SolverMove, EveryPositionAtRestRebuildsItsBoard) {
    struct Board {
        const char* name;
        std::vector<std::string> picture;
        Coordinates origin = {3, 20};
    };
    const Board boards[] = {
        {"rocks, apples and thorns",
         {"E..........E", "E..R.....A.E", "E..E..R.EEEE", "E..........E", "E.A....R...E", "E..EETT.E..E",
          "E3210......E", "EEEEE..EEEEE", "E..........E", "E....T.....E", "EEEEEEEEEEEE"}},
        // The segment sort leaves this worm broken (see SegmentOrder.h), so its
        // cells are stored one by one.
        {"a worm that is not a chain",
         {"E.......E", "E...R...E", "E.30....E", "E.1.A.R.E", "E.2.....E", "EEEEEEEEE"}},
        // The rock over the shaft falls into row 43, where its mark stays and holds
        // up a worm that climbs down into the shaft.
        {"a rock that falls out of the play area",
         {"E........E", "E...R.R..E", "E.3210...E", "E.EEEE.EEE", "EEEEEE.EEE"},
         {6, 38}},
    };
    for (const Board& b : boards) {
        SCOPED_TRACE(b.name);
        const SolverLevel level = LevelOf(b.picture, b.origin);
        std::mt19937 random(7);
        SolverPosition position = level.Start();
        int rests = 0;
        for (int i = 0; i < 400; ++i) {
            const EnumInput input = EnumInput(1 + random() % 4);
            const SolverMove move = level.Apply(position, input);
            ASSERT_NE(move.outcome, Outcome::Invalid);
            if (move.outcome == Outcome::Rest) {
                ++rests;
                ASSERT_TRUE(level.Matrix(move.position) == move.board) << "after press " << i;
                // Pressing no button moves nothing: the board it reports is the
                // position packed and laid out again.
                const SolverMove still = level.Apply(move.position, EnumInput::None);
                ASSERT_EQ(still.outcome, Outcome::Blocked);
                ASSERT_TRUE(still.board == move.board) << "packing lost something after press " << i;
                position = move.position;
            } else if (move.outcome != Outcome::Blocked) {
                position = level.Start();
            }
        }
        EXPECT_GT(rests, 50);
    }
}

// ---- The search ----------------------------------------------------------------

struct SolveCase {
    const char* name;
    std::vector<std::string> picture;
    SolveStatus status;
    std::string moves;
};

TEST(Solve, ShortestSolutions) {
    const SolveCase cases[] = {
        {"walk to the gate", {"EEEEEEE", "E.....E", "E10..GE", "EEEEEEE"}, SolveStatus::Solved, "RRR"},
        {"fall onto the gate",
         {"E......E", "E10....E", "EEE....E", "E......E", "E...G..E", "EEEEEEEE"}, SolveStatus::Solved, "RR"},
        {"eat to grow long enough to climb to the gate",
         {"EEEEEEEE", "E.....GE", "E.....EE", "E.....EE", "E210A.EE", "EEEEEEEE"}, SolveStatus::Solved,
         "RRUUUR"},
        {"push a rock into a hole and walk over it",
         {"EEEEEEEE", "E10R..GE", "EEEE.EEE", "EEEEEEEE"}, SolveStatus::Solved, "RRRR"},
        {"push a rock over a thorn to clear the way",
         {"EE.EEEEEE", "E10RT..GE", "EEEEEE.EE", "EEEEEEEEE"}, SolveStatus::Solved, "RRRRR"},
        {"a thorn between the worm and the gate", {"EEEEEEE", "E10T.GE", "EEEEEEE"}, SolveStatus::Unsolvable, ""},
        {"a gate walled in",
         {"EEEEEEEEE", "E.......E", "E.A..R..E", "E10...EEE", "EEEEEE.GE", "EEEEEEEEE"}, SolveStatus::Unsolvable,
         ""},
        {"a worm hanging in the air at the start", {"....G", "10...", "....."}, SolveStatus::Unsolvable, ""},
    };
    for (const SolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SolverLevel level = LevelOf(c.picture);
        const SolveResult result = Solve(level);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.moves, c.moves);
        EXPECT_GE(result.explored, 1u);
        if (c.status == SolveStatus::Solved) {
            const SolverPlay play = level.Play(result.moves);
            EXPECT_EQ(play.outcome, Outcome::Won);
            EXPECT_EQ(play.movesUsed, result.moves.size());
        }
    }
}

TEST(Solve, CountsWhatItExplored) {
    // Only R does anything, and it loses: the start is the one position expanded.
    EXPECT_EQ(Solve(LevelOf({"EEEEEEE", "E10T.GE", "EEEEEEE"})).explored, 1u);
    // A closed room four cells wide and two high: a two-segment worm can lie flat
    // facing either way (3 + 3 positions) or stand on its tail in any column (4).
    // Standing on its head, or lying in the upper row, it cannot.
    const SolveResult room = Solve(LevelOf({"EEEEEE", "E....E", "E10..E", "EEEEEE"}));
    EXPECT_EQ(room.status, SolveStatus::Unsolvable);
    EXPECT_EQ(room.explored, 10u);
}

TEST(Solve, StopsAtTheLimit) {
    const SolverLevel open = LevelOf({"E..........E", "E..........E", "E..........E", "E3210......E", "EEEEEEEEEEEE"});
    SolveOptions options;
    options.maxPositions = 5;
    const SolveResult limited = Solve(open, options);
    EXPECT_EQ(limited.status, SolveStatus::LimitReached);
    EXPECT_EQ(limited.explored, 5u);
    EXPECT_EQ(limited.moves, "");
    // Without the limit the same board is known to have no way out.
    EXPECT_EQ(Solve(open).status, SolveStatus::Unsolvable);
}

// An open room with a long worm: far more positions than a small budget holds.
const std::vector<std::string> kOpenRoom = {
    "E..............E", "E..............E", "E..............E", "E..............E",
    "E..............E", "E543210........E", "EEEEEEEEEEEEEEEE",
};

TEST(Solve, StopsBeforeTheMemoryBudgetIsCrossed) {
    const SolverLevel room = LevelOf(kOpenRoom);
    const SolveResult free = Solve(room);
    ASSERT_EQ(free.status, SolveStatus::Unsolvable);
    constexpr std::size_t kBudget = 48 << 10;
    ASSERT_GT(free.storeBytes, kBudget) << "the room must outgrow the budget";
    SolveOptions options;
    options.maxMemory = kBudget;
    const SolveResult limited = Solve(room, options);
    EXPECT_EQ(limited.status, SolveStatus::MemoryLimitReached);
    EXPECT_LE(limited.storeBytes, kBudget);
    EXPECT_GT(limited.explored, 0u);
    EXPECT_LT(limited.stored, free.stored);
    EXPECT_EQ(limited.moves, "");
}

// A runner kept from one level to the next plays each as a fresh one does.
TEST(Solve, ARunnerReusedAcrossLevels) {
    const SolverLevel room = LevelOf(kOpenRoom);
    const SolverLevel walk = LevelOf({"EEEEEEE", "E.....E", "E10..GE", "EEEEEEE"});
    const SolverLevel rocks = LevelOf({"E.......E", "E...R...E", "E10.R.G.E", "EEEEEEEEE"});
    SolverRunner runner(room);
    for (const SolverLevel* level : {&walk, &room, &rocks, &walk}) {
        const SolveResult fresh = Solve(*level);
        const SolveResult reused = Solve(*level, {}, runner);
        EXPECT_EQ(reused.status, fresh.status);
        EXPECT_EQ(reused.moves, fresh.moves);
        EXPECT_EQ(reused.explored, fresh.explored);
        const SolverMove a = level->Apply(level->Start(), EnumInput::Right);
        const SolverMove b = level->Apply(level->Start(), EnumInput::Right, runner);
        EXPECT_EQ(a.outcome, b.outcome);
        EXPECT_TRUE(a.board == b.board);
    }
}

TEST(SolverSpace, EveryPositionAndItsDeadEnds) {
    SolverRunner runner(LevelOf({"EEEEEEE", "E10T.GE", "EEEEEEE"}));
    {
        // A closed room without a gate: every one of its ten positions is a dead end.
        const SolverLevel room = LevelOf({"EEEEEE", "E....E", "E10..E", "EEEEEE"});
        const SolverSpace space(room, 1000, runner);
        EXPECT_TRUE(space.Complete());
        EXPECT_EQ(space.Size(), 10u);
        EXPECT_EQ(space.DeadEnds(), 10u);
        EXPECT_EQ(space.Path(0), "");
        for (std::size_t i = 1; i < space.Size(); ++i) {
            // The path found to each position leads there.
            const SolverPlay play = room.Play(space.Path(i));
            EXPECT_EQ(play.position, space.Position(i)) << space.Path(i);
        }
    }
    {
        // Walking on wins from every position.
        const SolverLevel walk = LevelOf({"EEEEEEE", "E10..GE", "EEEEEEE"});
        const SolverSpace space(walk, 1000, runner);
        EXPECT_EQ(space.Size(), 3u);
        EXPECT_EQ(space.DeadEnds(), 0u);
        EXPECT_EQ(space.Outcome(2, 3), Outcome::Won);
        EXPECT_EQ(space.Outcome(0, 0), Outcome::Blocked);
        EXPECT_EQ(space.Outcome(0, 3), Outcome::Rest);
        EXPECT_EQ(space.Child(0, 3), 1u);
    }
    {
        // The gate is behind the worm, which must rear up to turn round; ahead
        // is a hole two cells wide and deep that it falls into and cannot leave
        // (with its head over the hole it can only go on, or down).
        const std::vector<std::string> picture = {"E.......E", "EG10....E", "EEEE..EEE", "EEEE..EEE", "EEEEEEEEE"};
        const SolverLevel drop = LevelOf(picture);
        EXPECT_EQ(Solve(drop).moves, "ULL");
        const SolverSpace space(drop, 1000, runner);
        ASSERT_TRUE(space.Complete());
        const std::vector<bool> winnable = space.Winnable();
        std::size_t lost = 0;
        for (std::size_t i = 0; i < space.Size(); ++i) {
            const SolverPosition p = space.Position(i);
            const bool past = std::any_of(p.worm.begin(), p.worm.end(),
                                          [](const Coordinates& c) { return c.y >= 22 || c.x >= 2 + 4; });
            lost += past ? 1 : 0;
            EXPECT_EQ(winnable[i], !past) << "after " << space.Path(i);
        }
        EXPECT_GE(lost, 2u);
        EXPECT_LT(lost, space.Size());
        EXPECT_EQ(space.DeadEnds(), lost);
        const SolverSpace limited(drop, 1, runner);
        EXPECT_FALSE(limited.Complete());
        EXPECT_EQ(limited.Size(), 1u);
    }
}

TEST(Solve, ABoardWithoutAWormOfTwoCells) {
    ObjectsMatrixMap board;
    board.Set(5, 5, EnumObject::Worm);
    const SolveResult result = Solve(board);
    EXPECT_EQ(result.status, SolveStatus::BadBoard);
    EXPECT_EQ(result.error, "the worm has 1 cell; it needs at least two");
    EXPECT_FALSE(SolverLevel::FromBoard(ObjectsMatrixMap{}));
}

TEST(Solve, JsonReport) {
    struct Case {
        SolveStatus status;
        nlohmann::json solvable;
    };
    const Case cases[] = {
        {SolveStatus::Solved, true},
        {SolveStatus::Unsolvable, false},
        {SolveStatus::LimitReached, nullptr},
        {SolveStatus::MemoryLimitReached, nullptr},
        {SolveStatus::BadBoard, nullptr},
    };
    for (const Case& c : cases) {
        SolveResult result;
        result.status = c.status;
        result.moves = c.status == SolveStatus::Solved ? "RRUL" : "";
        result.explored = 1234;
        result.perSecond = 2500000.4;
        result.error = c.status == SolveStatus::BadBoard ? "the worm has 0 cells; it needs at least two" : "";
        const nlohmann::json report = nlohmann::json::parse(SolveReportJson(result));
        EXPECT_EQ(report["solvable"], c.solvable);
        EXPECT_EQ(report["moves"], result.moves);
        EXPECT_EQ(report["explored"], 1234);
        EXPECT_EQ(report["per_second"], 2500000.0);
        EXPECT_EQ(report.contains("error"), c.status == SolveStatus::BadBoard);
        const char* limit = c.status == SolveStatus::LimitReached         ? "positions"
                            : c.status == SolveStatus::MemoryLimitReached ? "memory"
                                                                          : nullptr;
        EXPECT_EQ(report.contains("limit"), limit != nullptr);
        if (limit) EXPECT_EQ(report["limit"], limit);
    }
}

TEST(SolverPlay, StopsAtTheDecidingMoveOrABadLetter) {
    const SolverLevel level = LevelOf({"EEEEEEE", "E.....E", "E10..GE", "EEEEEEE"});
    const SolverPlay won = level.Play("RRRLL");
    EXPECT_EQ(won.outcome, Outcome::Won);
    EXPECT_EQ(won.movesUsed, 3u);
    const SolverPlay undecided = level.Play("RDL");  // the floor blocks D, the tail blocks L
    EXPECT_EQ(undecided.outcome, Outcome::Rest);
    EXPECT_EQ(undecided.movesUsed, 3u);
    EXPECT_EQ(undecided.position, After(level, "R"));
    const SolverPlay bad = level.Play("RxR");
    EXPECT_TRUE(bad.badLetter);
    EXPECT_EQ(bad.movesUsed, 1u);
}

}  // namespace
