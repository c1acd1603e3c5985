// Worm segments: placement, roles, moves and turns, body shapes, head faces,
// and the worm template.
#include <gtest/gtest.h>

#include <optional>

#include "game/pieces/TUVObject.h"
#include "platform/Render.h"
#include "test_worm_fixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {
// Maps a board cell to the position expected of an object on it. Columns grow to the right and
// rows grow downward, so y is flipped: cell (0,0) gives (-11, 21, 0), and cell (11,21) gives the
// origin.
Vector3 World(Coordinates c) { return {float(c.x - 11), float(21 - c.y), 0.0f}; }

// Starts its tests with one segment on cell (5,5) and pointers to its turning visual, body and
// head. The base SetUp has to run first because Segment builds in the scene it prepares. A failed
// ASSERT here keeps the test body from running, so tests use these pointers without checking them.
class SegmentTest : public WormScene {
protected:
    void SetUp() override {
        WormScene::SetUp();
        piece = Segment({5, 5});
        ASSERT_NE(piece, nullptr);
        visual = piece->Object().Child(0);
        ASSERT_NE(visual, nullptr);
        body = piece->BodyPiece.Get();
        head = piece->HeadPiece.Get();
        ASSERT_TRUE(body && head);
    }
    int Order() const { return piece->GetComponent<engine::SortingGroup>()->sortingOrder; }
    // Image of one of the two outline masks. Both are expected to carry the same outline, so tests
    // compare index 0 and index 1 separately.
    std::string Mask(int i) const { return body->SpriteMasks[std::size_t(i)]->image; }

    TUVPieceOfWorm* piece = nullptr;
    GameObject* visual = nullptr;
    TUVWormBodyPiece* body = nullptr;
    TUVWormHeadPiece* head = nullptr;
};
}  // namespace

TEST_F(WormScene, TemplateBindsEveryPartOfASegment) {
    TUVPieceOfWorm* piece = Segment({0, 0});
    ASSERT_NE(piece, nullptr);
    // Building a segment from the template must not log an error.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(piece->TypeObject, EnumObject::Worm);
    ASSERT_TRUE(piece->HeadPiece && piece->BodyPiece && piece->Tail);
    const TUVWormHeadPiece& head = *piece->HeadPiece;
    EXPECT_TRUE(head.NormalMode && head.BlockMode && head.SeeAppleMode);
    const TUVWormBodyPiece& body = *piece->BodyPiece;
    EXPECT_EQ(body.SpriteMasks.size(), 2u);
    // The index in this list is the shape number that BodyShape returns: 0 straight, 1 left turn,
    // 2 right turn. CircleTrans and SquareTrans are indexed by the same number, hence three
    // entries in each.
    EXPECT_EQ(body.Bodys, (std::vector<std::string>{"art/body_straight", "art/body_turn_left", "art/body_turn_right"}));
    EXPECT_EQ(body.CircleTrans.size(), 3u);
    EXPECT_EQ(body.SquareTrans.size(), 3u);
    EXPECT_TRUE(body.CircleBase && body.SquareBase);
    // The visuals hang under child 0, the part that turns.
    GameObject* visual = piece->Object().Child(0);
    EXPECT_TRUE(head.Object().IsChildOf(*visual) && body.Object().IsChildOf(*visual) &&
                piece->Tail->IsChildOf(*visual));
}

TEST_F(WormScene, SetPositionPlacesOnTheCellAndSortsByIt) {
    struct Case {
        Coordinates cell;
        int order;
    };
    // The expected orders fit 67 - x - 2y: cell (3,10) gives 67 - 3 - 20 = 44, and the far corner
    // (21,44) gives 67 - 21 - 88 = -42. A cell further down or to the right therefore gets a lower
    // order, and a row counts twice as much as a column.
    const Case cases[] = {{{0, 0}, 67}, {{21, 44}, -42}, {{11, 21}, 14}, {{3, 10}, 44}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell);
        GameObject& object = scene.CreateObject("Earth");
        auto& group = object.AddComponent<engine::SortingGroup>();
        auto& piece = object.AddComponent<TUVObject>();
        // A cell that is not among the cases, so an overwrite by SetPosition would show.
        piece.Coordinates = {1, 1};
        piece.SetPosition(c.cell);
        EXPECT_EQ(object.Position(), World(c.cell));
        EXPECT_EQ(group.sortingOrder, c.order);
        EXPECT_EQ(piece.Coordinates, (Coordinates{1, 1})) << "the piece's own cell is not changed";
    }
    // Without a sorting group it is only placed.
    GameObject& plain = scene.CreateObject("Plain");
    plain.AddComponent<TUVObject>().SetPosition({2, 3});
    EXPECT_EQ(plain.Position(), World({2, 3}));
}

TEST_F(SegmentTest, RolesShowTheirVisualAndTakeTheirSpeeds) {
    struct Case {
        EnumPieceOfWorm role;
        bool head, body, tail;
        float speed, rotaSpeed;
    };
    // Tail comes last on purpose: the check with role None after the loop expects the tail visual
    // and the 0.13 speed to be left over from it. A rotaSpeed of 0 makes a body turn at once,
    // while head and tail turn over time.
    const Case cases[] = {
        {EnumPieceOfWorm::Head, true, false, false, 0.18f, 0.18f},
        {EnumPieceOfWorm::Body, false, true, false, 0.155f, 0.0f},
        {EnumPieceOfWorm::Tail, false, false, true, 0.13f, 0.13f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.role));
        // An angle no role would leave behind, so the reset to 0 is visible in each pass.
        visual->SetLocalEulerZ(123.0f);
        piece->SetUp(c.role);
        EXPECT_EQ(piece->pieceOfWorm, c.role);
        EXPECT_EQ(head->Object().ActiveSelf(), c.head);
        EXPECT_EQ(body->Object().ActiveSelf(), c.body);
        EXPECT_EQ(piece->Tail->ActiveSelf(), c.tail);
        EXPECT_FLOAT_EQ(piece->_speed, c.speed);
        EXPECT_FLOAT_EQ(piece->_rotaSpeed, c.rotaSpeed);
        EXPECT_FLOAT_EQ(visual->LocalEulerZ(), 0.0f) << "a segment just set up faces right";
    }
    // Another role only faces right and is stored; visuals and speeds stay.
    visual->SetLocalEulerZ(50.0f);
    // The leftovers of the Tail pass must survive; only the stored role and the angle change.
    piece->SetUp(EnumPieceOfWorm::None);
    EXPECT_EQ(piece->pieceOfWorm, EnumPieceOfWorm::None);
    EXPECT_TRUE(piece->Tail->ActiveSelf());
    EXPECT_FLOAT_EQ(piece->_speed, 0.13f);
    EXPECT_FLOAT_EQ(visual->LocalEulerZ(), 0.0f);
}

// The logical cell and the sorting order change inside the call, while position and angle follow
// over the head's 0.18 s. Code that reads Coordinates during a slide therefore sees the
// destination, not what is on screen.
TEST_F(SegmentTest, OneCellMovesChangeTheCellAtOnceAndTweenTurnAndSlide) {
    struct Case {
        EnumInput move;
        Coordinates to;
        float angle;
    };
    const Case cases[] = {
        {EnumInput::Up, {5, 4}, 90.0f},
        {EnumInput::Down, {5, 6}, -90.0f},
        {EnumInput::Left, {4, 5}, 180.0f},
        {EnumInput::Right, {6, 5}, 0.0f},
    };
    piece->SetUp(EnumPieceOfWorm::Head);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to);
        // Both resets are needed, since SetPosition moves the object but leaves Coordinates alone.
        // The start angle of 45 differs from all four targets, so even the move to the right has
        // to turn.
        piece->Coordinates = {5, 5};
        piece->SetPosition({5, 5});
        visual->SetLocalEulerZ(45.0f);
        switch (c.move) {
            case EnumInput::Up:
                piece->MoveUp();
                break;
            case EnumInput::Down:
                piece->MoveDown();
                break;
            case EnumInput::Left:
                piece->MoveLeft();
                break;
            default:
                piece->MoveRight();
        }
        EXPECT_EQ(piece->Coordinates, c.to);
        EXPECT_EQ(Order(), TUVRules::SortingGroupIndex(c.to.x, c.to.y));
        EXPECT_EQ(piece->Object().Position(), World({5, 5})) << "the slide is tweened";
        driver.Step();
        EXPECT_NE(piece->Object().Position(), World(c.to)) << "still sliding after one frame";
        // Together with the single frame above this covers the full 0.18 s, so slide and turn have
        // both ended. Angles are compared as signed values: down reads -90, not 270.
        driver.StepSeconds(0.18);
        EXPECT_EQ(piece->Object().Position(), World(c.to));
        EXPECT_FLOAT_EQ(visual->LocalEulerZ(), c.angle);
    }
}

// The head role matters here: a head asks for its face on ordinary moves, so zero asks shows that
// falling skips the check. The angle starts at 180 because a turn toward the fall would change it
// to -90.
TEST_F(SegmentTest, FallDownDropsOneRowInAFifteenthWithoutTurnOrFace) {
    piece->SetUp(EnumPieceOfWorm::Head);
    int asks = 0;
    head->OnCheckWormStatus = [&] {
        ++asks;
        return EnumHeadWormStatus::SeeApple;
    };
    visual->SetLocalEulerZ(180.0f);
    piece->FallDown();
    EXPECT_EQ(piece->Coordinates, (Coordinates{5, 6}));
    EXPECT_EQ(Order(), TUVRules::SortingGroupIndex(5, 6));
    // At 60 frames a second, 8 frames are about 0.133 s, just short of the end; the ninth
    // completes 0.15 s.
    driver.Step(8);
    EXPECT_NE(piece->Object().Position(), World({5, 6}));
    driver.Step();  // 0.15 s
    EXPECT_EQ(piece->Object().Position(), World({5, 6}));
    EXPECT_FLOAT_EQ(visual->LocalEulerZ(), 180.0f);
    EXPECT_EQ(asks, 0);
}

TEST_F(SegmentTest, MovesToAGivenCellFaceTheCellAhead) {
    // The move of a worm step turns only toward a cell really ahead; the
    // explicit-duration move and the placing take "not above" as below and
    // "not left" as right. nullopt: no turn.
    struct Case {
        Coordinates ahead;
        std::optional<float> strict, loose;
    };
    // The last two rows separate the rules. With the cell ahead equal to the cell itself, the
    // strict form does not turn, but the loose one finds the same column, "not above", and faces
    // down at -90. The diagonal (6,6) shares neither column nor row, so neither form turns.
    const Case cases[] = {
        {{5, 4}, 90.0f, 90.0f},     {{5, 6}, -90.0f, -90.0f}, {{4, 5}, 180.0f, 180.0f},
        {{6, 5}, 0.0f, 0.0f},       {{5, 5}, std::nullopt, -90.0f},
        {{6, 6}, std::nullopt, std::nullopt},
    };
    piece->SetUp(EnumPieceOfWorm::Body);  // turns at once
    const Coordinates cell{5, 5};
    // Reads the result without running a frame, which works only because a body turns at once. 45
    // is the angle set before each call, so finding it again means no turn took place. The piece
    // started on (5,6), so the cell check also proves that Coordinates was updated.
    auto check = [&](std::optional<float> expected) {
        EXPECT_FLOAT_EQ(visual->LocalEulerZ(), expected.value_or(45.0f));
        EXPECT_EQ(piece->Coordinates, cell);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ahead " << c.ahead);
        piece->Coordinates = {5, 6};
        visual->SetLocalEulerZ(45.0f);
        piece->MoveToCoordinates(cell, c.ahead);
        check(c.strict);

        piece->Coordinates = {5, 6};
        visual->SetLocalEulerZ(45.0f);
        piece->MoveToCoordinates(cell, c.ahead, 0.3f);
        check(c.loose);

        piece->Coordinates = {5, 6};
        visual->SetLocalEulerZ(45.0f);
        // The leading argument is the duration; 0 puts the object on the cell within the call,
        // although the two slides started above have not run a frame.
        piece->SetToCoordinates(0.0f, cell, c.ahead);
        check(c.loose);
        EXPECT_EQ(piece->Object().Position(), World(cell)) << "placed at once";
    }
}

// Durations are checked by frame count at 60 frames a second. A body's own 0.155 s is 9.3 frames,
// so it is still sliding after 9 and arrives on the tenth. The explicit 0.3 s is exactly 18
// frames.
TEST_F(SegmentTest, SlideDurationsFollowTheForm) {
    piece->SetUp(EnumPieceOfWorm::Body);
    piece->SetToCoordinates(0.0f, {5, 5}, {6, 5});
    piece->MoveToCoordinates({6, 5}, {7, 5});  // own duration, 0.155 s
    driver.Step(9);
    EXPECT_NE(piece->Object().Position(), World({6, 5}));
    driver.Step();
    EXPECT_EQ(piece->Object().Position(), World({6, 5}));

    piece->MoveToCoordinates({7, 5}, {8, 5}, 0.3f);  // 18 frames
    driver.Step(17);
    EXPECT_NE(piece->Object().Position(), World({7, 5}));
    driver.Step();
    EXPECT_EQ(piece->Object().Position(), World({7, 5}));

    // The bare slide moves only the picture.
    const int order = Order();
    // This overload takes bare numbers and arrives within one frame. Coordinates and sorting order
    // keep the values of the last real move, to (7,5).
    piece->MoveToCoordinates(2, 3);
    driver.Step();
    EXPECT_EQ(piece->Object().Position(), World({2, 3}));
    EXPECT_EQ(piece->Coordinates, (Coordinates{7, 5}));
    EXPECT_EQ(Order(), order);
}

// The zero duration applies to the position only. The turn still takes the tail's rotaSpeed of
// 0.13 s, so the angle is 0 right after the call and reaches 90, facing the cell above, later.
TEST_F(SegmentTest, TailTurnsInItsOwnTimeEvenWhenPlacedAtOnce) {
    piece->SetUp(EnumPieceOfWorm::Tail);
    piece->SetToCoordinates(0.0f, {5, 5}, {5, 4});
    EXPECT_EQ(piece->Object().Position(), World({5, 5}));
    EXPECT_FLOAT_EQ(visual->LocalEulerZ(), 0.0f);
    driver.StepSeconds(0.13);
    EXPECT_FLOAT_EQ(visual->LocalEulerZ(), 90.0f);
}

TEST(WormBodyShape, StraightLeftAndRightTurns) {
    // behind, cell, ahead: following the worm from the tail to the head.
    struct Case {
        Coordinates behind, cell, ahead;
        int shape;
    };
    // With rows growing downward, the shape follows the sign of dx1*dy2 - dy1*dx2 for the step in
    // and the step out. Right then up is (1,0) and (0,-1), giving -1, a left turn; left then up
    // gives +1, a right turn. Straight runs give 0, and so do repeated cells, where a step is
    // zero; those count as straight.
    const Case cases[] = {
        {{4, 5}, {5, 5}, {6, 5}, 0},  {{5, 4}, {5, 5}, {5, 6}, 0},  {{5, 6}, {5, 5}, {5, 4}, 0},
        {{5, 5}, {5, 5}, {5, 5}, 0},  {{5, 6}, {5, 5}, {5, 5}, 0},
        // left turns (counter-clockwise on screen)
        {{4, 5}, {5, 5}, {5, 4}, 1},  // right, then up
        {{5, 6}, {5, 5}, {4, 5}, 1},  // up, then left
        {{6, 5}, {5, 5}, {5, 6}, 1},  // left, then down
        {{5, 4}, {5, 5}, {6, 5}, 1},  // down, then right
        // right turns
        {{6, 5}, {5, 5}, {5, 4}, 2},  // left, then up
        {{5, 4}, {5, 5}, {4, 5}, 2},  // down, then left
        {{4, 5}, {5, 5}, {5, 6}, 2},  // right, then down
        {{5, 6}, {5, 5}, {6, 5}, 2},  // up, then right
    };
    for (const Case& c : cases)
        EXPECT_EQ(TUVWormBodyPiece::BodyShape(c.behind, c.cell, c.ahead), c.shape)
            << c.behind << " " << c.cell << " " << c.ahead;
}

TEST_F(SegmentTest, BodyShapeAtOnceSetsPartsAndOutline) {
    piece->SetUp(EnumPieceOfWorm::Body);
    // Straight comes last so that it too is reached from another shape.
    for (int shape : {1, 2, 0}) {
        SCOPED_TRACE(shape);
        // The cell behind stays at (4,5), so the worm enters moving right: ahead at (6,5) is
        // straight, (5,4) above is a left turn, (5,6) below a right turn.
        const Coordinates ahead = shape == 0 ? Coordinates{6, 5} : shape == 1 ? Coordinates{5, 4} : Coordinates{5, 6};
        body->ChangeBody(0.0f, {4, 5}, {5, 5}, ahead);
        EXPECT_EQ(body->currentBody, shape);
        // With duration 0 the base parts must already match the placement of the shape, with no
        // frame run in between.
        EXPECT_EQ(body->CircleBase->LocalPosition(), body->CircleTrans[std::size_t(shape)]->LocalPosition());
        EXPECT_EQ(body->CircleBase->LocalScale(), body->CircleTrans[std::size_t(shape)]->LocalScale());
        EXPECT_EQ(body->SquareBase->LocalPosition(), body->SquareTrans[std::size_t(shape)]->LocalPosition());
        EXPECT_EQ(body->SquareBase->LocalScale(), body->SquareTrans[std::size_t(shape)]->LocalScale());
        EXPECT_EQ(Mask(0), body->Bodys[std::size_t(shape)]);
        EXPECT_EQ(Mask(1), body->Bodys[std::size_t(shape)]);
    }
}

// Follows one change through its stages: currentBody and the facing at once, the outline after
// 0.05 s and one more frame, the square part by 0.1 s and the circle by 0.15 s. The frame counts
// below add up: 3, 4, 6 and 9.
TEST_F(SegmentTest, BodyShapeChangeTweensPartsAndSwitchesOutlineAfterAFrame) {
    piece->SetUp(EnumPieceOfWorm::Body);
    body->ChangeBody(0.0f, {4, 5}, {5, 5}, {6, 5});
    // A step of this body turning left: from (4,5) onto (5,5) with the
    // segment ahead at (5,4); it faces up at once.
    piece->Coordinates = {4, 5};
    // The cell behind is not passed; it is the piece's own cell before the move, (4,5). That gives
    // right, then up: shape 1.
    piece->MoveToCoordinates({5, 5}, {5, 4});
    EXPECT_EQ(body->currentBody, 1);
    EXPECT_FLOAT_EQ(visual->LocalEulerZ(), 90.0f);
    EXPECT_EQ(Mask(0), "art/body_straight");
    driver.Step(3);  // 0.05 s
    EXPECT_EQ(Mask(0), "art/body_straight");
    driver.Step();  // and one frame
    EXPECT_EQ(Mask(0), "art/body_turn_left");
    EXPECT_EQ(Mask(1), "art/body_turn_left");
    driver.Step(2);  // 0.1 s: the square part is in place, the circle still on its way
    EXPECT_EQ(body->SquareBase->LocalPosition(), body->SquareTrans[1]->LocalPosition());
    EXPECT_NE(body->CircleBase->LocalPosition(), body->CircleTrans[1]->LocalPosition());
    driver.Step(3);  // 0.15 s
    EXPECT_EQ(body->CircleBase->LocalPosition(), body->CircleTrans[1]->LocalPosition());
}

// The delayed switch must read the current shape when it fires, not the one that started it. The
// first change is due on frame 4; by then the second, made on frame 2, has set shape 2. A
// remembered shape would show the left turn here.
TEST_F(SegmentTest, ALaterShapeWinsTheOutlineSwitch) {
    piece->SetUp(EnumPieceOfWorm::Body);
    body->ChangeBody(0.155f, {4, 5}, {5, 5}, {5, 4});  // left turn
    driver.Step(2);
    body->ChangeBody(0.155f, {4, 5}, {5, 5}, {5, 6});  // right turn
    driver.Step(2);  // the first change switches the outline now, to the shape current then
    EXPECT_EQ(Mask(0), "art/body_turn_right");
    EXPECT_EQ(Mask(1), "art/body_turn_right");
}

TEST_F(SegmentTest, BodyWithoutPlacementsOrOutlinesWarnsAndCarriesOn) {
    // Leaves a circle placement for shape 0 only and outlines for shapes 0 and 1, so the two calls
    // below meet the gaps one after the other.
    body->CircleTrans.resize(1);
    body->Bodys.resize(2);
    body->ChangeBody(0.0f, {6, 5}, {5, 5}, {5, 6});  // shape 1 has an outline but no circle placement
    EXPECT_EQ(body->currentBody, 1);
    EXPECT_EQ(Mask(0), "art/body_turn_left");
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "no circle placement for shape 1"));
    body->ChangeBody(0.0f, {4, 5}, {5, 5}, {5, 6});  // shape 2: no outline either
    // Without an outline for the new shape, the mask keeps the previous one instead of becoming
    // empty.
    EXPECT_EQ(Mask(0), "art/body_turn_left");
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "no outline for shape 2"));
}

TEST_F(SegmentTest, HeadShowsExactlyTheFaceTheCheckAnswers) {
    struct Case {
        EnumHeadWormStatus answer;
        bool normal, block, seeApple;
    };
    // The order matters: None must leave the face as it was, so it follows BlockForward and
    // expects the block face to remain. Normal comes last, which is the face the unset callback
    // must then preserve.
    const Case cases[] = {
        {EnumHeadWormStatus::SeeApple, false, false, true},
        {EnumHeadWormStatus::BlockForward, false, true, false},
        {EnumHeadWormStatus::None, false, true, false},  // unchanged
        {EnumHeadWormStatus::Normal, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        head->OnCheckWormStatus = [&] { return c.answer; };
        head->ChangeMode();
        EXPECT_EQ(head->NormalMode->ActiveSelf(), c.normal);
        EXPECT_EQ(head->BlockMode->ActiveSelf(), c.block);
        EXPECT_EQ(head->SeeAppleMode->ActiveSelf(), c.seeApple);
    }
    head->OnCheckWormStatus = nullptr;
    head->ChangeMode();  // unset: answered None
    EXPECT_TRUE(head->NormalMode->ActiveSelf());
}

// The counts are read without running a frame, so the asks happen inside the move calls
// themselves. A one-cell move asks once and a move to a given cell twice, which takes the total
// from 1 to 3.
TEST_F(SegmentTest, OnlyAHeadAsksForItsFace) {
    int asks = 0;
    head->OnCheckWormStatus = [&] {
        ++asks;
        return EnumHeadWormStatus::Normal;
    };
    piece->SetUp(EnumPieceOfWorm::Body);
    piece->MoveRight();
    piece->MoveToCoordinates({8, 5}, {9, 5});
    EXPECT_EQ(asks, 0);
    piece->SetUp(EnumPieceOfWorm::Head);
    EXPECT_EQ(asks, 0) << "setting up does not update the face";
    piece->MoveRight();  // in the slide
    EXPECT_EQ(asks, 1);
    piece->MoveToCoordinates({10, 5}, {11, 5});  // before the move and in the slide
    EXPECT_EQ(asks, 3);
}

TEST_F(SegmentTest, PlacingWithTheCellBehindKeepsTheOwnCell) {
    piece->SetUp(EnumPieceOfWorm::Body);
    piece->Coordinates = {5, 5};
    // Moves the object to the origin, away from its cell, so the position check can pass only if
    // the call places it.
    piece->Object().SetPosition({0, 0, 0});
    // Here the cell behind is an argument, whereas a worm step takes it from the piece's own cell.
    piece->SetToCoordinates(0.0f, {5, 4}, {5, 5}, {6, 5});  // down, then right: a left turn
    EXPECT_EQ(piece->Coordinates, (Coordinates{5, 5}));
    EXPECT_EQ(piece->Object().Position(), World({5, 5}));
    EXPECT_EQ(body->currentBody, 1);
    EXPECT_EQ(Mask(0), "art/body_turn_left");
    EXPECT_FLOAT_EQ(visual->LocalEulerZ(), 0.0f);
}
