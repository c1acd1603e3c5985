#pragma once
// A worm segment: a board piece that moves itself one cell at a time (or to a
// given cell) with a tweened slide and turn, and shows the visual of its role.
// The rock (TUVRock.h) reuses these moves.
//
// Child 0 of the segment's object carries the visuals and is the part that
// turns: its Euler z shows where the segment faces (0 right, 90 up, 180 left,
// -90 down).
#include <functional>
#include <string>
#include <vector>

#include "game/core/GridModel.h"
#include "game/pieces/TUVObject.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/Routine.h"

// The head visual: three faces, exactly one shown after each update.
class TUVWormHeadPiece : public engine::Component {
public:
    using OnCheckdWormStatusDelegate = std::function<EnumHeadWormStatus()>;

    engine::ObjectRef NormalMode;    // the ordinary face
    engine::ObjectRef BlockMode;     // earth or a rock directly left or right of the head
    engine::ObjectRef SeeAppleMode;  // an apple next to the head
    // The head check on the current board, set by board control.
    OnCheckdWormStatusDelegate OnCheckWormStatus;

    // Asks OnCheckWormStatus and shows the matching face: Normal -> NormalMode,
    // SeeApple -> SeeAppleMode, BlockForward -> BlockMode. Any other answer (or
    // no callback) leaves the faces as they are.
    void ChangeMode();
};

// The body visual: a straight piece or one of two corners, cut by two masks.
class TUVWormBodyPiece : public engine::Component {
public:
    std::vector<engine::Handle<engine::SpriteMask>> SpriteMasks;  // elements 0 and 1 are used
    std::vector<std::string> Bodys;                               // outline image per shape 0, 1, 2
    engine::ObjectRef CircleBase;                                 // the circular part
    std::vector<engine::ObjectRef> CircleTrans;                   // its placement per shape
    engine::ObjectRef SquareBase;                                 // the square part
    std::vector<engine::ObjectRef> SquareTrans;                   // its placement per shape
    int currentBody = 0;  // 0 straight, 1 left-turn corner, 2 right-turn corner

    // The shape of a segment at `cell` with the cell behind it and the cell
    // ahead: 0 when the three share a row or a column, 1 for the four left
    // turns (counter-clockwise on screen, following the worm from the tail to
    // the head), 2 otherwise.
    static int BodyShape(const ::Coordinates& behind, const ::Coordinates& cell, const ::Coordinates& ahead);

    // Chooses the shape (BodyShape of Coordinates, coordinates, upCoordinates:
    // the cell behind, the segment's new cell, the cell ahead) into
    // currentBody. time != 0 starts the shape-change routine; time == 0 applies
    // the shape at once (parts' placements, then the outline of mask 0 and 1).
    void ChangeBody(float time, ::Coordinates Coordinates, ::Coordinates coordinates, ::Coordinates upCoordinates);
    // The shape-change routine: the square part to its placement in 0.1 s, the
    // circular part in 0.14 s; 0.05 s and one frame later the outline switches
    // to the shape current then. `time` is not used.
    engine::Routine EnumChangeBody(float time);
    // Shows `shape` at once (its parts' placements, then its outline on both
    // masks) without choosing it: currentBody stays.
    void ShowShape(int shape);

private:
    void ApplyPlacements();
    void ApplyOutline(bool firstMaskFirst);
};

class TUVPieceOfWorm : public TUVObject {
public:
    engine::Handle<TUVWormHeadPiece> HeadPiece;  // the head visual
    engine::ObjectRef Tail;                      // the tail visual
    engine::Handle<TUVWormBodyPiece> BodyPiece;  // the body visual
    float _speed = 0.0f;                         // seconds per slide
    float _rotaSpeed = 0.0f;                     // seconds per turn; 0 turns at once
    EnumPieceOfWorm pieceOfWorm = EnumPieceOfWorm::None;

    // Gives the segment its role: child 0 faces right at once; Head, Body and
    // Tail show their visual (switched tail, body, head) and take the speeds
    // Head 0.18/0.18, Body 0.155/0, Tail 0.13/0.13. Other roles only face
    // right and store the role. Without child 0 the turn is skipped.
    void SetUp(EnumPieceOfWorm pieceOfWorm);

    // One cell in a direction: the cell changes at once, child 0 turns to 90,
    // -90, 180 or 0 over _rotaSpeed, then the slide over _speed.
    void MoveUp();
    void MoveDown();
    void MoveLeft();
    void MoveRight();
    // One row down at once; sorting order, then a 0.15 s slide; no turn, no face.
    void FallDown();

    // To a given cell, facing the cell ahead (no turn for equal cells or cells
    // that share neither row nor column). A head updates its face, a body
    // changes its shape from its old cell; then the cell changes and it slides
    // over _speed.
    void MoveToCoordinates(::Coordinates coordinates, ::Coordinates upCoordinates);
    // The same with an explicit slide duration; in a shared column it turns to
    // -90 unless the cell ahead is above (equal cells too), in a shared row to
    // 0 unless the cell ahead is to the left.
    void MoveToCoordinates(::Coordinates _coordinates, ::Coordinates _upCoordinates, float _speed);
    // Slides to the world position of (x, y) in 0.01 s; nothing else changes.
    void MoveToCoordinates(int x, int y);

    // Places the segment on `_coordinates` at once, facing `_upCoordinates`
    // (turned as the explicit-duration move, over _rotaSpeed). A body changes
    // its shape from its old cell over `_speed` (0: at once).
    void SetToCoordinates(float _speed, ::Coordinates _coordinates, ::Coordinates _upCoordinates);
    // The same with the cell behind given (`Coordinates`); the segment's own
    // cell is not changed, and it is placed at once on it.
    void SetToCoordinates(float _speed, ::Coordinates Coordinates, ::Coordinates _coordinates,
                          ::Coordinates _upCoordinates);

    // The turn of child 0 to `rotation` (Euler angles, degrees; z is used):
    // tweened the shorter way over `_speed` seconds when positive, else at
    // once. Nothing for a piece without children.
    void _RotaChild0(float _speed, engine::Vector3 rotation);
    // The slide to the segment's own cell over `_speed`: sorting order first,
    // a head updates its face, then the position tween.
    void _MoveToCoordinates(float _speed);

protected:
    void SetSortingOrderFromCell();
    void StepBy(int dx, int dy, float angle);
    // What every move to a given cell does first: the turn toward `ahead`
    // (FacingAngle, strict or loose), then the role's own part: a head's face,
    // a body's shape from `from` over `speed`.
    void FaceAndShape(float speed, ::Coordinates from, ::Coordinates to, ::Coordinates ahead, bool strict);
};

// The worm's segments, head first. The list can be handed to the rules as it
// is (TUVPieceListView reads handles to pieces).
using TUVPieceOfWormList = std::vector<engine::Handle<TUVPieceOfWorm>>;
