#pragma once
// Board control: owns the board of the level being played. It spawns one piece
// for every occupied cell of a level matrix, builds the player's worm from the
// Worm cells, wires the worm's, the rocks' and the head's events to itself, keeps
// the board matrix in step with the pieces after every move, push, growth and
// fall, and raises the win or the loss. It asks the rules through three
// callbacks that the game controller points at the rule engine.
#include <functional>
#include <string>
#include <vector>

#include "game/core/GridModel.h"
#include "game/pieces/TUVRock.h"
#include "game/pieces/TUVWorm.h"
#include "platform/Component.h"
#include "platform/Handle.h"

class TUVObject;
class TUVApple;
class TUVWinGate;

class TUVMapMatrixControl : public engine::Component {
public:
    // (input, segment list, board) -> what the input does.
    using OnCheckRulesDelegate =
        std::function<EnumWormStatus(EnumInput input, TUVPieceListView list, const ::ObjectsMatrixMap& matrix)>;
    // (rock list, board) -> Fall when the rock is not held up.
    using OnCheckRulesRockDelegate =
        std::function<EnumWormStatus(TUVPieceListView list, const ::ObjectsMatrixMap& matrix)>;
    // (segment list, board) -> the head's face.
    using OnCheckdWormStatusDelegate =
        std::function<EnumHeadWormStatus(TUVPieceListView list, const ::ObjectsMatrixMap& matrix)>;

    // The player's worm. Set in the scene; it lives for the whole game, and only
    // its segment lists are rebuilt for each level.
    engine::Handle<TUVWorm> Player;
    // The board of the level being played.
    ::ObjectsMatrixMap ObjectsMatrixMap;
    // Raised when a worm segment enters the gate / when the worm dies.
    std::function<void()> OnWinGame;
    std::function<void()> OnLoseGame;
    OnCheckRulesDelegate OnCheckRules;
    OnCheckRulesRockDelegate OnCheckRulesRock;
    OnCheckdWormStatusDelegate OnCheckWormStatus;
    // Every piece spawned for the level, segments grown later included. Board
    // control destroys their objects when the level ends.
    std::vector<engine::Handle<TUVObject>> ObjectList;

    // Ends the current level: the worm is emptied, the board is all None, the
    // piece lists are new and empty, and every spawned piece still there is
    // destroyed (its routines end at once).
    void ResetGame();
    // Builds the level from a matrix, which becomes the board: one piece per
    // occupied cell (column by column, top to bottom), the worm, the callbacks.
    // False, with an error logged naming the cell, when a piece cannot be
    // spawned, is not of the class its kind needs, or the level has fewer than
    // two Worm cells; the level is then cleared again and not started.
    bool LoadMap(const ::ObjectsMatrixMap& mapMatrix);

    // Stops the worm on a win (status Win, switched off) and lets the gate take it in.
    void WormWin();
    // Stops the worm on a loss (status Dead, switched off).
    void WormLose();

    // The worm's OnCouldMove: the rules' answer, except that Dead raises
    // OnLoseGame and answers None. None when OnCheckRules is unset.
    EnumWormStatus CheckRules(EnumInput input, const TUVPieceOfWormList& list);
    // A rock's OnCouldMove (input unused). None when OnCheckRulesRock is unset.
    EnumWormStatus CheckRulesRock(EnumInput input, const TUVRock::PieceList& list);
    // The head piece's OnCheckWormStatus. None when OnCheckWormStatus is unset.
    EnumHeadWormStatus CheckHeadWormStatus();

    // The worm's OnEndMove: rewrites the worm's cells, starts every rock's
    // check, and raises the win on a Gate cell or the loss on a Thorn cell or
    // below row 42 (the first segment, head first, that meets one stops the pass).
    void UpdateMatrixAndCheck(const TUVPieceOfWormList& list);
    // A rock's OnEndMove: moves its mark from its previous cell to its new one
    // while the previous cell is in the play area and still reads Rock.
    void UpdateMatrixAndCheck(TUVRock& rock);
    // The worm's OnEatApple: the apple goes, every rock checks, "Eat" plays, the
    // head's cell reads Worm, and a new body segment joins right behind the head.
    void UpdateMatrixAndEatApple(TUVPieceOfWormList& worms, TUVCoordinateList& coordinates);
    // The worm's OnMoveRock: the rock in the head's new cell steps on in the same direction.
    void MoveRock(EnumInput input, const TUVPieceOfWormList& worm);

    // The last steps of LoadMap: the worm's set-up with its roles and
    // placements, then every callback of the worm, the rocks and the head.
    void SetUpWorm();
    void _SetCallBacks();
    // Gives a spawned piece its cell (x, y) and places it there.
    void _SetUpObject(int x, int y, TUVObject& newObject);

    // The level's apples (eaten ones stay, their objects gone), rocks and gate.
    const std::vector<engine::Handle<TUVApple>>& AppleList() const { return _AppleList; }
    const std::vector<engine::Handle<TUVRock>>& RockList() const { return _RockList; }
    TUVWinGate* WinGate() const { return _WinGate.Get(); }

protected:
    // A rock resting on the worm is drawn onto its back (RockContact.h).
    void LateUpdate() override;

private:
    void StartRockChecks();
    void Raise(const std::function<void()>& signal) const;

    std::vector<engine::Handle<TUVApple>> _AppleList;
    std::vector<engine::Handle<TUVRock>> _RockList;
    engine::Handle<TUVWinGate> _WinGate;
};
