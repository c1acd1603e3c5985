// The still layer and damaged rectangles against frames drawn whole: the
// game's levels played through, every frame compared pixel for pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/play/Session.h"
#include "game/core/GameScene.h"
#include "game/pieces/BoardText.h"
#include "game/core/RockContact.h"
#include "game/core/TUVMapMatrixControl.h"
#include "game/pieces/TUVRock.h"
#include "game/pieces/TUVWorm.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/DrawList.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/Offscreen.h"

using namespace engine;

namespace {

// Draws each frame twice: into a renderer that keeps its still layer and
// redraws only what changed, and into one that draws the whole frame anew.
class Twin : public DrawBackend {
public:
    Twin(int w, int h) : cached(w, h), whole(w, h) {}
    void Draw(const DrawList& list) override {
        cached.Draw(list);
        whole.Frames()->Invalidate();
        whole.Draw(list);
        ++frames;
        const sdl::FrameReport& report = cached.Frames()->LastFrame();
        if (report.drawn) ++drawn;
        if (report.drawn && !report.whole) ++partial;
        if (report.stillRebuilt) ++rebuilt;
        if (!firstDifference.empty()) return;
        for (int y = 0; y < cached.Height(); ++y)
            for (int x = 0; x < cached.Width(); ++x)
                if (!(cached.PixelAt(x, y) == whole.PixelAt(x, y))) {
                    firstDifference = "frame " + std::to_string(frames) + ", pixel (" + std::to_string(x) + ", " +
                                      std::to_string(y) + ")";
                    return;
                }
    }
    sdl::OffscreenRenderer cached, whole;
    int frames = 0, drawn = 0, partial = 0, rebuilt = 0;
    std::string firstDifference;
};

struct Play {
    int level;
    const char* moves;
    const char* what;
};

}  // namespace

TEST(StillLayer, EveryFrameOfALevelPlayedThroughIsTheFrameDrawnWhole) {
    Log::SetKeep(true);
    // The camera's fit (a tween) opens each; then walking, turning and
    // climbing (3), eating apples (2), pushing a rock that falls onto a thorn
    // and erases it (7), falling (1).
    const Play plays[] = {{3, "RRU", "turns and climbs"},
                          {2, "RRRRRRRRRR", "eats apples"},
                          {7, "RRRRRRRRR", "pushes a rock onto a thorn"},
                          {1, "RRRRRRRR", "falls"}};
    for (const Play& play : plays) {
        SCOPED_TRACE(std::string("level ") + std::to_string(play.level) + ", which " + play.what);
        HeadlessGame game;
        ASSERT_TRUE(game.Ok());
            Twin twin(180, 320);
        ASSERT_TRUE(twin.cached.Ok() && twin.whole.Ok());
        game.Scene().SetDrawBackend(&twin);
        ASSERT_TRUE(game.LoadLevel(play.level));
        std::vector<EnumInput> moves;
        std::vector<std::string> errors;
        ASSERT_TRUE(ParseMoves(play.moves, moves, errors));
        game.Replay(moves);
        game.Step(30);  // at rest, the gate still spinning
        game.Scene().SetDrawBackend(nullptr);
        EXPECT_EQ(twin.firstDifference, "") << "the frame drawn through the still layer differs";
        EXPECT_GT(twin.frames, 40);
        EXPECT_GT(twin.partial, twin.frames / 2) << "most frames redraw only what changed";
        EXPECT_LT(twin.rebuilt, twin.frames) << "the still layer is kept across frames";
    }
}

namespace {
engine::Vector3 Facing(float degrees) {
    const float r = degrees * engine::math::Deg2Rad;
    return {std::cos(r), std::sin(r), 0.0f};
}
}  // namespace

TEST(WormNeck, TheHeadsBackEdgeMeetsTheTailsFrontEdgeAtEveryFrameOfATurn) {
    HeadlessGame game;
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.LoadLevel(3));  // a worm of a head and a tail
    ASSERT_TRUE(game.WaitForRest());
    TUVWorm* worm = game.Worm();
    ASSERT_NE(worm, nullptr);
    ASSERT_EQ(worm->PieceOfWormList.size(), 2u);
    const char* moves[] = {"R", "U"};
    int turning = 0;
    for (const char* move : moves) {
        std::vector<EnumInput> input;
        std::vector<std::string> errors;
        ASSERT_TRUE(ParseMoves(move, input, errors));
        game.Press(input[0]);
        for (int frame = 0; frame < 40; ++frame) {
            game.Step();
            TUVPieceOfWorm& head = *worm->PieceOfWormList[0];
            TUVPieceOfWorm& tail = *worm->PieceOfWormList[1];
            engine::GameObject& headVisual = *head.Object().Child(0);
            engine::GameObject& tailVisual = *tail.Object().Child(0);
            const engine::Vector3 back = headVisual.Position() - Facing(headVisual.EulerZ()) * 0.5f;
            const engine::Vector3 front = tailVisual.Position() + Facing(tailVisual.EulerZ()) * 0.5f;
            SCOPED_TRACE(std::string(move) + ", frame " + std::to_string(frame));
            const bool midTurn = std::fabs(std::remainder(headVisual.EulerZ(), 90.0f)) > 0.01f ||
                                 std::fabs(std::remainder(tailVisual.EulerZ(), 90.0f)) > 0.01f;
            if (midTurn) {
                ++turning;
                EXPECT_NEAR(back.x, front.x, 1e-3f) << "a seam or a step at the neck";
                EXPECT_NEAR(back.y, front.y, 1e-3f) << "a seam or a step at the neck";
            } else {
                // Straight: the tail (the quicker) may slide into the head, never away from it or aside.
                const engine::Vector3 along = Facing(headVisual.EulerZ());
                const engine::Vector3 d = back - front;
                EXPECT_LE(d.x * along.x + d.y * along.y, 1e-3f) << "a gap at the neck";
                EXPECT_NEAR(d.x * -along.y + d.y * along.x, 0.0f, 1e-3f) << "a step at the neck";
            }
        }
        // At rest the head's picture stands on its cell.
        TUVPieceOfWorm& head = *worm->PieceOfWormList[0];
        const engine::Vector3 at = head.Object().Child(0)->Position(), cell = head.Object().Position();
        EXPECT_NEAR(at.x, cell.x, 1e-4f);
        EXPECT_NEAR(at.y, cell.y, 1e-4f);
    }
    EXPECT_GE(turning, 8) << "the turn up takes frames";
}

// A rock lies on the worm's back: the worm bites the apple beside it, pushes
// it off, climbs and walks away.
ObjectsMatrixMap RockOnTheWormsBack() {
    std::string text;
    for (int y = 0; y < 20; ++y) text += "\n";
    text += "....E.EEEE\n";
    text += "...........E\n";
    text += ".....EE...E\n";
    text += ".......RA\n";
    text += ".....TWWW\n";
    text += ".....EEEEEE.T\n";
    BoardText board;
    std::vector<std::string> errors;
    EXPECT_TRUE(ParseBoardText(text, "rock on the back", board, errors));
    return board.Matrix;
}

TEST(RockContact, ARockRestingOnTheWormIsDrawnOnItsBackAndEasesAwayWhenItFalls) {
    HeadlessGame game;
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.LoadBoard(RockOnTheWormsBack()));
    game.Step(30);
    ASSERT_FALSE(game.Board()->RockList().empty());
    TUVRock& rock = *game.Board()->RockList().front();
    engine::GameObject& picture = *rock.Object().Child(0);
    ASSERT_EQ(game.Matrix().Get(rock.Coordinates.x, rock.Coordinates.y + 1), EnumObject::Worm);
    EXPECT_FLOAT_EQ(picture.LocalPosition().y, -kRockOnWormDrop) << "lowered onto the worm's back";

    // The level played on: the rock is pushed off the worm and falls; its
    // picture eases back, never by more than a frame's share.
    std::vector<EnumInput> moves;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseMoves("ULUURRR", moves, errors));
    float last = picture.LocalPosition().y;
    bool offWorm = false;
    for (EnumInput move : moves) {
        ASSERT_TRUE(game.WaitForRest());
        game.Press(move);
        for (int frame = 0; frame < 40; ++frame) {
            game.Step();
            const float y = picture.LocalPosition().y;
            EXPECT_LE(std::fabs(y - last), kRockOnWormDrop * (1.0f / 60.0f) / kRockOnWormEaseSeconds + 1e-5f);
            last = y;
        }
        if (game.Matrix().Get(rock.Coordinates.x, rock.Coordinates.y + 1) != EnumObject::Worm) {
            offWorm = true;
            EXPECT_FLOAT_EQ(picture.LocalPosition().y, 0.0f) << "off the worm it stands on its cell";
        }
    }
    EXPECT_TRUE(offWorm);
}

namespace {

// Keeps the frame drawn and the camera it was drawn with.
class Shot : public DrawBackend {
public:
    Shot(int w, int h) : out(w, h) {}
    void Draw(const DrawList& list) override {
        camera = list.camera;
        out.Draw(list);
    }
    // The pixel that shows world point p.
    sdl::Rgba At(engine::Vector3 p) const {
        const float perUnit = float(out.Height()) / (2.0f * camera.orthographicSize);
        const int x = int(std::lround((p.x - camera.position.x) * perUnit + out.Width() * 0.5f));
        const int y = int(std::lround(out.Height() * 0.5f - (p.y - camera.position.y) * perUnit));
        return out.PixelAt(x, y);
    }
    sdl::OffscreenRenderer out;
    CameraView camera;
};

}  // namespace

TEST(WormNeck, ABodyBehindATurningHeadLeavesNoSkyBetweenThemAtAnyFrame) {
    Log::SetKeep(true);
    HeadlessGame game;
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.LoadLevel(3));
    // Up a step, then right onto an apple: a body grows behind the head; then
    // up onto the next apple, a turn with that body behind the head.
    std::vector<EnumInput> moves;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseMoves("RRUR", moves, errors));
    game.Replay(moves);
    ASSERT_TRUE(game.WaitForRest());
    TUVWorm& worm = *game.Worm();
    ASSERT_EQ(worm.PieceOfWormList.size(), 3u);
    ASSERT_EQ(worm.PieceOfWormList[1]->pieceOfWorm, EnumPieceOfWorm::Body);
    Shot shot(1080, 1920);
    ASSERT_TRUE(shot.out.Ok());
    game.Scene().SetDrawBackend(&shot);
    game.Press(EnumInput::Up);
    int turning = 0;
    for (int frame = 1; frame <= 14; ++frame) {
        game.Step();
        engine::GameObject& headVisual = *worm.PieceOfWormList[0]->Object().Child(0);
        const float angle = headVisual.EulerZ();
        if (std::fabs(std::remainder(angle, 90.0f)) < 0.01f) continue;
        ++turning;
        // Just behind the head's back edge, across the tube's width: the worm
        // (pink or its dark outline, red over blue), never the sky.
        const engine::Vector3 along = Facing(angle), across{-along.y, along.x, 0.0f};
        const engine::Vector3 behind = headVisual.Position() - along * 0.58f;
        for (float s = -0.3f; s <= 0.3f + 1e-4f; s += 0.05f) {
            const sdl::Rgba pixel = shot.At(behind + across * s);
            EXPECT_GT(int(pixel.r), int(pixel.b) + 20)
                << "sky between the head and the body at frame " << frame << ", " << s << " across";
        }
    }
    game.Scene().SetDrawBackend(nullptr);
    EXPECT_GE(turning, 6) << "the turn up takes frames";
}
