/*
 * Turns a matrix of cells into spawned pieces and keeps matrix and pieces in step while the worm
 * and rocks move. LoadMap spawns and sorts the pieces, SetUpWorm gives the segments their roles,
 * and _SetCallBacks lets the pieces call back in. From then on the pieces drive this code: they
 * ask whether a move is allowed, and report it once made so that the matrix can be rewritten. The
 * rule callbacks judge by that matrix, so a missed update would give wrong answers. Win and loss
 * leave through signals whose receivers may clear the level, so no level data is touched after
 * raising one.
 */
#include "game/core/TUVMapMatrixControl.h"

#include <string>

#include "framework/KESSoundManagement.h"
#include "game/core/RockContact.h"
#include "game/pieces/LevelData.h"
#include "game/pieces/TUVObject.h"
#include "game/pieces/TUVPieceOfWorm.h"
#include "game/pieces/TUVSpawner.h"
#include "game/pieces/TUVWinGate.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace {

std::string Cell(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// Rows count downwards. With 42 as the last play row, y = 42 is still in play and y = 43 has
// fallen out; x plays no part.
bool InFallOutBand(const Coordinates& cell) { return cell.y > ObjectsMatrixMap::LastPlayRow; }

// Without a sound player in the scene the game simply runs silent.
void PlaySound(const std::string& name) {
    if (KESSoundManagement::instance) KESSoundManagement::instance->Play(name);
}

}  // namespace

// ---- Reset and loading ---------------------------------------------------------

void TUVMapMatrixControl::ResetGame() {
    // The worm object survives between levels, so it is emptied here, while its segments are
    // destroyed below along with the other pieces in ObjectList.
    if (TUVWorm* worm = Player.Get()) worm->ResetWorm();
    // The member has the same name as its type, so the leading :: is needed to reach the type.
    ObjectsMatrixMap = ::ObjectsMatrixMap();
    _AppleList = {};
    _WinGate = nullptr;
    _RockList = {};
    for (const auto& piece : ObjectList) {
        TUVObject* object = piece.Get();
        // Pieces can be gone before the level ends, such as eaten apples, whose entries stay in
        // the list.
        if (!object) continue;
        // The destroy takes effect at the end of the frame; deactivating first
        // ends the piece's pending checks now, so none of them reaches the next level.
        object->Object().SetActive(false);
        object->GetScene().Destroy(&object->Object());
    }
    ObjectList = {};
    // Between frames (tools, tests) the old pieces go at once.
    GetScene().FlushDestroyed();
}

bool TUVMapMatrixControl::LoadMap(const ::ObjectsMatrixMap& mapMatrix) {
    ObjectsMatrixMap = mapMatrix;
    TUVWorm* worm = Player.Get();
    TUVSpawner* spawner = TUVSpawner::Instance;
    // Each failed check returns through this helper, which logs, destroys whatever has been
    // spawned so far and yields false, so a half-built level never stays behind.
    auto fail = [this](const std::string& problem) {
        engine::Log::Error("TUVMapMatrixControl: " + problem + "; the level is not started");
        ResetGame();
        return false;
    };
    if (!worm) return fail("no worm (Player) is set");
    if (!spawner) return fail("there is no spawner in the scene");

    for (int x = 0; x < ::ObjectsMatrixMap::Width; ++x) {
        for (int y = 0; y < ::ObjectsMatrixMap::Height; ++y) {
            const EnumObject kind = ObjectsMatrixMap.Get(x, y);
            if (kind == EnumObject::None) continue;
            TUVObject* newObject = spawner->SpawnObject(kind, ObjectsMatrixMap, x, y);
            const std::string what = std::string(EnumObjectName(kind)) + " at " + Cell(x, y);
            if (!newObject) return fail("the " + what + " could not be spawned");
            // Recorded before the class checks below, so that a piece failing one of them is still
            // destroyed by the reset in `fail`.
            ObjectList.emplace_back(newObject);
            _SetUpObject(x, y, *newObject);

            const std::string mismatch = "the piece spawned for the " + what + " is of kind " +
                                         std::string(EnumObjectName(newObject->TypeObject)) +
                                         " but not of the class that kind needs";
            // Sorting goes by the kind the piece itself reports, not by the kind read from the
            // matrix.
            switch (newObject->TypeObject) {
                case EnumObject::Worm: {
                    auto* segment = dynamic_cast<TUVPieceOfWorm*>(newObject);
                    if (!segment) return fail(mismatch + " (TUVPieceOfWorm)");
                    // Inserting at the front reverses the scan order, and this decides which end
                    // is the head. Worm cells (2, 5), (3, 5), (4, 5) are met in that order and end
                    // up as (4, 5), (3, 5), (2, 5), so the rightmost cell is the head; within one
                    // column it is the lowest.
                    worm->PieceOfWormList.insert(worm->PieceOfWormList.begin(), engine::Handle<TUVPieceOfWorm>(segment));
                    break;
                }
                case EnumObject::Apple: {
                    auto* apple = dynamic_cast<TUVApple*>(newObject);
                    if (!apple) return fail(mismatch + " (TUVApple)");
                    _AppleList.emplace_back(apple);
                    break;
                }
                case EnumObject::Rock: {
                    auto* rock = dynamic_cast<TUVRock*>(newObject);
                    if (!rock) return fail(mismatch + " (TUVRock)");
                    _RockList.emplace_back(rock);
                    break;
                }
                case EnumObject::Gate: {
                    auto* gate = dynamic_cast<TUVWinGate*>(newObject);
                    if (!gate) return fail(mismatch + " (TUVWinGate)");
                    _WinGate = gate;  // a later gate replaces an earlier one
                    break;
                }
                default:
                    break;  // Earth and Thorn are plain pieces
            }
        }
    }
    // The tail's placement reads the segment before it: a worm needs two cells.
    if (worm->PieceOfWormList.size() < 2)
        return fail("the level has " + std::to_string(worm->PieceOfWormList.size()) +
                    " Worm cell(s); a worm needs at least two");

    // Runs only after the size test above, because the worm's set-up indexes the first and last
    // two entries.
    SetUpWorm();
    _SetCallBacks();
    return true;
}

void TUVMapMatrixControl::_SetUpObject(int x, int y, TUVObject& newObject) {
    newObject.Coordinates = ::Coordinates(x, y);
    newObject.SetPosition(::Coordinates(x, y));
}

void TUVMapMatrixControl::SetUpWorm() {
    TUVWorm* worm = Player.Get();
    if (!worm) return;
    // Has to come before the cells are used: the code below expects one cell per segment, in the
    // same order as the segment list, head first.
    worm->SetUp();
    const TUVPieceOfWormList& list = worm->PieceOfWormList;
    const TUVCoordinateList& cells = worm->CoordinateList;
    const std::size_t n = list.size();
    // All segments are checked before the first role is given, so a missing one cannot leave the
    // worm partly set up.
    for (const auto& segment : list)
        if (!segment) {
            engine::Log::Error("TUVMapMatrixControl: a segment of the worm is gone; the worm is not set up");
            return;
        }
    if (n < 2 || cells.size() < n) return;  // LoadMap refuses such levels

    list[0]->SetUp(EnumPieceOfWorm::Head);
    if (TUVWormHeadPiece* head = list[0]->HeadPiece.Get()) {
        engine::Handle<TUVMapMatrixControl> self(this);
        head->OnCheckWormStatus = [self] {
            return self ? self->CheckHeadWormStatus() : EnumHeadWormStatus::None;
        };
    }

    list[n - 1]->SetUp(EnumPieceOfWorm::Tail);
    // The tail gets its own cell and the one ahead of it; there is no cell behind it to pass.
    list[n - 1]->SetToCoordinates(0.0f, cells[n - 1], cells[n - 2]);

    // Each body segment gets the cell behind it, its own cell and the cell ahead. With n = 4,
    // segment 1 gets cells 2, 1, 0 and segment 2 gets cells 3, 2, 1; with n = 2 there is no body
    // and the loop does not run.
    for (std::size_t i = 0; i + 1 < n - 1; ++i) {
        list[i + 1]->SetUp(EnumPieceOfWorm::Body);
        list[i + 1]->SetToCoordinates(0.0f, cells[i + 2], cells[i + 1], cells[i]);
    }
}

void TUVMapMatrixControl::_SetCallBacks() {
    // As in the controller, the callbacks capture a handle and test it when called. The worm
    // outlives the level, so assigning here replaces the functions set for the level before.
    engine::Handle<TUVMapMatrixControl> self(this);
    if (TUVWorm* worm = Player.Get()) {
        worm->OnCouldMove = [self](EnumInput input, const TUVPieceOfWormList& list) {
            return self ? self->CheckRules(input, list) : EnumWormStatus::None;
        };
        worm->OnEndMove = [self](const TUVPieceOfWormList& list) {
            if (self) self->UpdateMatrixAndCheck(list);
        };
        worm->OnEatApple = [self](TUVPieceOfWormList& list, TUVCoordinateList& coordinates) {
            if (self) self->UpdateMatrixAndEatApple(list, coordinates);
        };
        worm->OnMoveRock = [self](EnumInput input, const TUVPieceOfWormList& list) {
            if (self) self->MoveRock(input, list);
        };
        // The worm's own sounds ("Move") go to the game's sound player.
        worm->OnPlaySound = [](const std::string& name) { PlaySound(name); };
    }
    // Only rocks already in the list are wired, so this has to follow the spawning in LoadMap; a
    // rock added later would need its callbacks set separately.
    for (const auto& handle : _RockList) {
        TUVRock* rock = handle.Get();
        if (!rock) continue;
        rock->OnCouldMove = [self](EnumInput input, const TUVRock::PieceList& list) {
            return self ? self->CheckRulesRock(input, list) : EnumWormStatus::None;
        };
        rock->OnEndMove = [self](TUVRock& moved) {
            if (self) self->UpdateMatrixAndCheck(moved);
        };
    }
}

// ---- Win and loss --------------------------------------------------------------

void TUVMapMatrixControl::WormWin() {
    TUVWorm* worm = Player.Get();
    if (!worm) return;
    worm->WormStatus = EnumWormStatus::Win;
    worm->SetEnabled(false);
    // The routine is started on the gate, not on the worm that has just been switched off. With no
    // gate in the level the worm is only stopped.
    if (TUVWinGate* gate = _WinGate.Get()) gate->StartRoutine(gate->EnumWormMoveToGate(worm));
}

void TUVMapMatrixControl::WormLose() {
    TUVWorm* worm = Player.Get();
    if (!worm) return;
    worm->WormStatus = EnumWormStatus::Dead;
    worm->SetEnabled(false);
}

void TUVMapMatrixControl::Raise(const std::function<void()>& signal) const {
    if (signal) signal();
}

// ---- Rule questions ------------------------------------------------------------

EnumWormStatus TUVMapMatrixControl::CheckRules(EnumInput input, const TUVPieceOfWormList& list) {
    if (!OnCheckRules) return EnumWormStatus::None;
    const EnumWormStatus status = OnCheckRules(input, TUVPieceListView(list), ObjectsMatrixMap);
    // A deadly move is reported as a loss here, and the worm is told None, so it does not have to
    // handle Dead itself. The receiver may already have cleared the level by then, so only a
    // constant is returned.
    if (status == EnumWormStatus::Dead) {
        Raise(OnLoseGame);
        return EnumWormStatus::None;
    }
    return status;
}

// The input is there only to fit the rock's callback signature; the answer depends on the rock's
// pieces and the board.
EnumWormStatus TUVMapMatrixControl::CheckRulesRock(EnumInput /*input*/, const TUVRock::PieceList& list) {
    if (!OnCheckRulesRock) return EnumWormStatus::None;
    return OnCheckRulesRock(TUVPieceListView(list), ObjectsMatrixMap);
}

EnumHeadWormStatus TUVMapMatrixControl::CheckHeadWormStatus() {
    TUVWorm* worm = Player.Get();
    // The head asks without arguments, so the segment list is taken from the player's worm at the
    // moment of the question.
    if (!OnCheckWormStatus || !worm) return EnumHeadWormStatus::None;
    return OnCheckWormStatus(TUVPieceListView(worm->PieceOfWormList), ObjectsMatrixMap);
}

// ---- Matrix upkeep -------------------------------------------------------------

void TUVMapMatrixControl::StartRockChecks() {
    // Copied: a check never runs at once (it waits first), but the list must
    // not be walked while something could replace it.
    const std::vector<engine::Handle<TUVRock>> rocks = _RockList;
    // Rocks that no longer exist are skipped.
    for (const auto& handle : rocks)
        if (TUVRock* rock = handle.Get()) rock->StartRoutine(rock->EnumCheckAfterMove());
}

void TUVMapMatrixControl::LateUpdate() { PlaceRocksOnWorm(_RockList, ObjectsMatrixMap, GetTime().DeltaTime()); }

// The old Worm marks are wiped first because the list holds only the new cells. When a worm on (5,
// 3), (4, 3), (3, 3) steps to (6, 3), the cell (3, 3) is in no segment any more and would go on
// reading Worm.
void TUVMapMatrixControl::UpdateMatrixAndCheck(const TUVPieceOfWormList& list) {
    for (int x = 0; x < ::ObjectsMatrixMap::Width; ++x)
        for (int y = 0; y < ::ObjectsMatrixMap::Height; ++y)
            if (ObjectsMatrixMap.Get(x, y) == EnumObject::Worm) ObjectsMatrixMap.Set(x, y, EnumObject::None);

    // Started before the segments are marked, so the checks run even when the pass below stops
    // early; as they wait first, they do not see the half-written matrix.
    StartRockChecks();

    // At most one signal per update; the segments after the one that stops
    // the pass are not marked. Nothing of `list` is read after a signal, whose
    // receiver may already have cleared the level.
    for (const auto& segment : list) {
        const ::Coordinates cell = segment->Coordinates;
        // Tested before the matrix is consulted, so a segment below the play area loses whatever
        // its cell reads.
        if (InFallOutBand(cell)) {
            Raise(OnLoseGame);
            return;
        }
        // Gate and Thorn return before the write, so their marks stay on the board; anything else
        // under a segment is overwritten with Worm. As the list runs head first, a head on a Thorn
        // loses even if a later segment is on the Gate.
        switch (ObjectsMatrixMap.Get(cell)) {
            case EnumObject::Gate:
                Raise(OnWinGame);
                return;
            case EnumObject::Thorn:
                Raise(OnLoseGame);
                return;
            default:
                ObjectsMatrixMap.Set(cell, EnumObject::Worm);
        }
    }
}

void TUVMapMatrixControl::UpdateMatrixAndCheck(TUVRock& rock) {
    const std::vector<::Coordinates>& cells = rock.CoordinateList;
    if (cells.size() < 2) return;  // no move recorded yet
    // The rock's history is newest first: entry 0 is where it is now, entry 1 where it came from.
    const ::Coordinates& now = cells[0];
    const ::Coordinates& before = cells[1];
    // A rock that was already in the fall-out band no longer changes the board.
    if (InFallOutBand(before)) return;
    // Another piece may have taken the old cell since, and clearing it would erase that piece's
    // mark. In that case the new cell is not marked either.
    if (ObjectsMatrixMap.Get(before) != EnumObject::Rock) return;
    // Clearing before setting matters if both entries name the same cell: the mark then ends as
    // Rock, not None.
    ObjectsMatrixMap.Set(before, EnumObject::None);
    ObjectsMatrixMap.Set(now, EnumObject::Rock);
}

void TUVMapMatrixControl::UpdateMatrixAndEatApple(TUVPieceOfWormList& worms, TUVCoordinateList& coordinates) {
    if (worms.empty() || !worms[0]) return;
    const ::Coordinates head = worms[0]->Coordinates;

    for (const auto& handle : _AppleList) {
        TUVApple* apple = handle.Get();
        // The apple's entry stays in the list; only its object is destroyed.
        if (apple && apple->Coordinates.x == head.x && apple->Coordinates.y == head.y)
            apple->GetScene().Destroy(&apple->Object());
    }
    StartRockChecks();
    PlaySound("Eat");
    // Only the head's cell changes here: the worm grows by one, so the cells it already covered
    // remain covered.
    ObjectsMatrixMap.Set(head, EnumObject::Worm);

    // The new segment fills the cell the head has just left; its cell before
    // is the old second segment's, so that its body bends to the worm's path.
    if (coordinates.size() < 3) {
        engine::Log::Error("TUVMapMatrixControl: the worm ate with a history of " +
                           std::to_string(coordinates.size()) + " cell(s); no segment grows");
        return;
    }
    // Example: a worm on (5, 3), (4, 3) eats at (6, 3), so the history reads (6, 3), (5, 3), (4,
    // 3). The new segment goes to (5, 3), with (4, 3) as its cell before and (6, 3) ahead, which
    // is why three entries are needed.
    TUVSpawner* spawner = TUVSpawner::Instance;
    // Cell (0, 0) is only a placeholder for spawning; the segment gets its real place at the end
    // of this method.
    TUVObject* spawned = spawner ? spawner->SpawnObject(EnumObject::Worm, ObjectsMatrixMap, 0, 0) : nullptr;
    auto* segment = dynamic_cast<TUVPieceOfWorm*>(spawned);
    if (!segment) {
        engine::Log::Error("TUVMapMatrixControl: no worm segment could be spawned for the eaten apple at " +
                           Cell(head.x, head.y));
        // A piece of the wrong class is not in ObjectList yet, so ResetGame would not find it and
        // it has to be destroyed here.
        if (spawned) spawned->GetScene().Destroy(&spawned->Object());
        return;
    }
    // Listed like the pieces from LoadMap, so that ResetGame destroys grown segments too.
    ObjectList.emplace_back(segment);
    // Position 1 is right behind the head and valid because the list was found non-empty above;
    // the other segments move back by one.
    worms.insert(worms.begin() + 1, engine::Handle<TUVPieceOfWorm>(segment));

    segment->SetUp(EnumPieceOfWorm::Body);
    // Set before the placement call, which takes this as the segment's previous cell.
    segment->Coordinates = coordinates[2];
    segment->SetToCoordinates(0.0f, coordinates[1], coordinates[0]);
}

void TUVMapMatrixControl::MoveRock(EnumInput input, const TUVPieceOfWormList& worm) {
    if (worm.empty() || !worm[0]) return;
    // The head's coordinates already name the cell it is entering, so the rock to push is one
    // sharing that cell.
    const ::Coordinates head = worm[0]->Coordinates;
    // A copy is walked because MoveFunction runs code outside this class, which could lead to the
    // list being replaced.
    const std::vector<engine::Handle<TUVRock>> rocks = _RockList;
    for (const auto& handle : rocks) {
        TUVRock* rock = handle.Get();
        // The loop does not stop at the first match, so every rock in that cell is moved.
        if (rock && rock->Coordinates.x == head.x && rock->Coordinates.y == head.y) rock->MoveFunction(input);
    }
}
