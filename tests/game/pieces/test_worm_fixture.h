/*
 * Turns a few lines of text into a board with a live worm on it and records what the worm reports
 * back. Build fills the board, makes a segment for each worm cell, has the worm sort them, and
 * hands out the roles of head, body and tail. Wire then connects the callbacks, which ask TUVRules
 * and keep the board in step with the worm. Tests move the worm or step the driver and read the
 * counters and lists. Build does not clear these records, so a test that builds several times
 * clears what it compares.
 */
#pragma once
// A scene with a worm built from the worm template on a plain board, wired to
// the rule engine the way the game wires it, for the worm's tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/GridModel.h"
#include "game/core/TUVRules.h"
#include "game/pieces/TUVPieceOfWorm.h"
#include "game/pieces/TUVWorm.h"
#include "game/pieces/WormComponents.h"
#include "platform/FrameDriver.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Template.h"

class WormScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The component types must be registered before a template that names them is
        // instantiated.
        engine::RegisterEngineComponents();
        RegisterWormComponents();
        // Input and log are global, so keys or messages of an earlier test would carry over
        // without these resets.
        engine::Input::Reset();
        engine::Log::Clear();
        // The input frame begins from the scene's own hook, so a test only has to press a key and
        // step the driver.
        scene.SetInputHook([] { engine::Input::BeginFrame(); });
    }
    void TearDown() override { engine::Input::Reset(); }

    // One segment from the worm template, already on its cell.
    TUVPieceOfWorm* Segment(Coordinates cell) {
        engine::GameObject* object = engine::Templates::Instantiate(scene, "Objects/Worm");
        if (!object) {
            ADD_FAILURE() << "the worm template did not load";
            return nullptr;
        }
        auto* piece = object->GetComponent<TUVPieceOfWorm>();
        piece->Coordinates = cell;
        piece->SetPosition(cell);
        return piece;
    }

    engine::Scene scene;
    engine::FixedStepDriver driver{scene};
};

// A level drawn as text, top-left character at `origin`:
//   .  empty   E  earth   A  apple   R  rock   T  thorn   G  gate   W  worm
class WormBoard : public WormScene {
protected:
    void SetUp() override {
        // The base has to run first, because it registers the components and clears the input.
        WormScene::SetUp();
        worm = &scene.CreateObject("Player").AddComponent<TUVWorm>();
    }

    // Fills the board and builds the worm as the level loader does: worm cells
    // scanned column by column and inserted at the front, set-up, roles and
    // placements, callbacks.
    void Build(const std::vector<std::string>& lines, Coordinates origin) {
        board.Clear();
        for (std::size_t row = 0; row < lines.size(); ++row)
            for (std::size_t col = 0; col < lines[row].size(); ++col)
                board.Set(origin.x + int(col), origin.y + int(row), Kind(lines[row][col]));
        // The reset must come before the segments are inserted: it empties the list, and a set-up
        // without it leaves the worm empty.
        worm->ResetWorm();
        for (int x = 0; x < ObjectsMatrixMap::Width; ++x)
            for (int y = 0; y < ObjectsMatrixMap::Height; ++y)
                if (board.Get(x, y) == EnumObject::Worm)
                    worm->PieceOfWormList.insert(worm->PieceOfWormList.begin(), Segment({x, y}));
        // This sorts the segments head first and fills CoordinateList, so the roles and neighbours
        // below can be taken by index.
        worm->SetUp();
        auto& list = worm->PieceOfWormList;
        const std::size_t n = list.size();
        // A head and a tail are the least a worm needs. The check also keeps n - 2 from wrapping
        // around; on failure it leaves Build, not the test that called it.
        ASSERT_GE(n, 2u);
        list[0]->SetUp(EnumPieceOfWorm::Head);
        list[0]->HeadPiece->OnCheckWormStatus = [this] {
            ++faceChecks;
            return TUVRules::CheckHeadWormStatus(worm->PieceOfWormList, board);
        };
        list[n - 1]->SetUp(EnumPieceOfWorm::Tail);
        // A duration of 0 places the tail at once. It gets its own cell and the cell ahead of it.
        list[n - 1]->SetToCoordinates(0, worm->CoordinateList[n - 1], worm->CoordinateList[n - 2]);
        // Covers the segments between head and tail. With three segments it runs once and gives
        // segment 1 the cells 2, 1 and 0, which are behind, own and ahead; with two it does not
        // run.
        for (std::size_t i = 0; i + 1 < n - 1; ++i) {
            list[i + 1]->SetUp(EnumPieceOfWorm::Body);
            list[i + 1]->SetToCoordinates(0, worm->CoordinateList[i + 2], worm->CoordinateList[i + 1],
                                          worm->CoordinateList[i]);
        }
        Wire();
    }

    void Wire() {
        worm->OnCouldMove = [this](EnumInput input, const TUVPieceOfWormList& list) {
            asked.push_back(input);
            const EnumWormStatus answer = TUVRules::CheckRules(input, list, board);
            // A deadly answer is counted as a loss and passed on as None, so the worm stays where
            // it is and does not see Dead.
            if (answer == EnumWormStatus::Dead) {
                ++losses;
                return EnumWormStatus::None;
            }
            return answer;
        };
        worm->OnEndMove = [this](const TUVPieceOfWormList& list) {
            ++endMoves;
            // The old worm cells are wiped before the new ones are written; otherwise the cell the
            // tail has left would stay marked as worm.
            for (int x = 0; x < ObjectsMatrixMap::Width; ++x)
                for (int y = 0; y < ObjectsMatrixMap::Height; ++y)
                    if (board.Get(x, y) == EnumObject::Worm) board.Set(x, y, EnumObject::None);
            for (const auto& piece : list) {
                const Coordinates cell = piece->Coordinates;
                // Checked before the board is read, so a cell below the last play row is not
                // looked up. This and the two endings below stop the loop, which leaves the
                // remaining segments unmarked.
                if (cell.y > ObjectsMatrixMap::LastPlayRow) {
                    ++losses;
                    break;
                }
                const EnumObject content = board.Get(cell);
                if (content == EnumObject::Gate) {
                    ++wins;
                    break;
                }
                if (content == EnumObject::Thorn) {
                    ++losses;
                    break;
                }
                board.Set(cell, EnumObject::Worm);
            }
        };
        worm->OnEatApple = [this](TUVPieceOfWormList& list, TUVCoordinateList& coordinates) {
            ++eats;
            // Eating raises no OnEndMove, so the head's new cell, where the apple was, is marked
            // here.
            board.Set(list[0]->Coordinates, EnumObject::Worm);
            TUVPieceOfWorm* grown = Segment({0, 0});
            // The new segment goes right behind the head, and the old second segment moves to
            // index 2 without changing its cell.
            list.insert(list.begin() + 1, grown);
            grown->SetUp(EnumPieceOfWorm::Body);
            grown->Coordinates = coordinates[2];
            grown->SetToCoordinates(0, coordinates[1], coordinates[0]);
        };
        worm->OnMoveRock = [this](EnumInput input, const TUVPieceOfWormList& list) {
            // Recorded before anything else changes, to show where head and second segment stand
            // at the moment of the push.
            pushes.push_back({input, list[0]->Coordinates, list[1]->Coordinates, driver.Frames()});
            const Coordinates rock = list[0]->Coordinates;
            // The head already stands in the rock's cell, so the rock goes one cell further: a
            // push to the right at (4, 5) puts it at (5, 5). Only the board changes, as there is
            // no rock object here.
            const Coordinates step = DirectionOf(input);
            board.Set(rock, EnumObject::None);
            board.Set(rock.x + step.x, rock.y + step.y, EnumObject::Rock);
        };
        worm->OnPlaySound = [this](const std::string& name) { sounds.push_back(name); };
    }

    std::vector<Coordinates> Cells() const {
        std::vector<Coordinates> cells;
        for (const auto& piece : worm->PieceOfWormList) cells.push_back(piece->Coordinates);
        return cells;
    }

    static EnumObject Kind(char c) {
        switch (c) {
            case 'E':
                return EnumObject::Earth;
            case 'A':
                return EnumObject::Apple;
            case 'R':
                return EnumObject::Rock;
            case 'T':
                return EnumObject::Thorn;
            case 'G':
                return EnumObject::Gate;
            case 'W':
                return EnumObject::Worm;
            // A dot, or any letter not listed, is an empty cell.
            default:
                return EnumObject::None;
        }
    }

    struct Push {
        EnumInput input;
        Coordinates head;
        Coordinates second;
        std::uint64_t frame;
    };

    TUVWorm* worm = nullptr;
    ObjectsMatrixMap board;
    // Holds the input of each question put to the rules, including the None that the after-step
    // check uses.
    std::vector<EnumInput> asked;
    std::vector<std::string> sounds;
    std::vector<Push> pushes;
    int endMoves = 0, eats = 0, losses = 0, wins = 0, faceChecks = 0;
};

// Lets a failed comparison print cells in readable form. It sits in the global namespace, like
// Coordinates, so that the lookup from inside the test library finds it.
inline std::ostream& operator<<(std::ostream& out, const Coordinates& c) {
    return out << "(" << c.x << ", " << c.y << ")";
}
