/*
 * Checks how the spawner turns an object kind, or the name of a table row, into a piece parented
 * under itself. A kind is looked up together with the board and a cell, because earth and thorn
 * choose their picture from the neighbouring cells, while a name goes straight to its row. The row
 * leads to a template, and the copy made from it must carry a board piece. Failures return null
 * and log an error, so most tests read the log as well as the result. The application's content
 * folder, the template cache, the log and TUVSpawner::Instance are shared between tests, which is
 * why the fixture sets up or clears the first three.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/pieces/LevelData.h"
#include "game/pieces/PieceComponents.h"
#include "game/pieces/TUVPieceOfWorm.h"
#include "game/pieces/TUVRock.h"
#include "game/pieces/TUVSpawner.h"
#include "game/pieces/TUVWinGate.h"
#include "game/pieces/WormComponents.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "support/TempDir.h"

namespace {
using engine::Log;
using engine::LogLevel;

// A spawner over the shipped object table and templates.
class SpawnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::Application::Init({data.Path(), {}, "en"}));  // the content folder of the build
        // Templates cached by an earlier test may come from another content folder, so the cache
        // is emptied before anything is spawned.
        engine::Templates::ClearCache();
        RegisterWormComponents();
        RegisterPieceComponents();
        // The tests count errors from zero, so whatever set-up or an earlier test logged has to go
        // first.
        Log::Clear();
        engine::GameObject& board = scene.CreateObject("Spawner");
        // The offset separates local from world placement: a piece at local (0, 0, 0) under this
        // object is not at the world origin.
        board.SetLocalPosition({100.0f, 0.0f, 0.0f});
        spawner = &board.AddComponent<TUVSpawner>();
        spawner->ObjectSystem = std::make_shared<TUVObjectSystem>();
        ASSERT_TRUE(spawner->ObjectSystem->LoadFromResource());
    }
    // One test below loads templates from its own temporary folder, and these must not reach the
    // next test through the cache.
    void TearDown() override { engine::Templates::ClearCache(); }

    // The image of the piece's visual.
    static std::string Image(const TUVObject& piece) {
        // The renderer may sit on a child of the piece, so the search covers the children too. A
        // piece without one gives an empty string, which then fails the comparison with an
        // expected image.
        auto* sprite = piece.Object().GetComponentInChildren<engine::SpriteRenderer>(true);
        return sprite ? sprite->image : "";
    }

    testing_support::TempDir data;
    engine::Scene scene;
    TUVSpawner* spawner = nullptr;
    ObjectsMatrixMap matrix;
};

TEST_F(SpawnerTest, SpawnsEachKindFromItsTemplateUnderTheSpawner) {
    struct Case {
        EnumObject kind;
        // The lambdas in the table capture nothing, so they convert to plain function pointers,
        // and each hides the dynamic_cast to its own class.
        bool (*isRightClass)(TUVObject*);
        const char* image;  // empty: not checked here
    };
    const Case cases[] = {
        {EnumObject::Apple, [](TUVObject* o) { return dynamic_cast<TUVApple*>(o) != nullptr; }, "art/apple"},
        {EnumObject::Rock, [](TUVObject* o) { return dynamic_cast<TUVRock*>(o) != nullptr; }, "art/rock"},
        {EnumObject::Gate, [](TUVObject* o) { return dynamic_cast<TUVWinGate*>(o) != nullptr; }, "art/gate"},
        {EnumObject::Worm, [](TUVObject* o) { return dynamic_cast<TUVPieceOfWorm*>(o) != nullptr; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumObjectName(c.kind)));
        // The board is empty here, since these four kinds do not need neighbours to find their
        // row.
        TUVObject* piece = spawner->SpawnObject(c.kind, matrix, 0, 0);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->TypeObject, c.kind);
        EXPECT_TRUE(c.isRightClass(piece));
        EXPECT_EQ(piece->Object().Parent(), &spawner->Object());
        EXPECT_EQ(piece->Object().LocalPosition(), (engine::Vector3{0, 0, 0})) << "keeps the template's placement";
        EXPECT_NE(piece->GetComponent<engine::SortingGroup>(), nullptr);
        if (*c.image) {
            EXPECT_EQ(Image(*piece), c.image);
        }
    }
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
    EXPECT_EQ(TUVSpawner::Instance, spawner);
}

TEST_F(SpawnerTest, EarthAndThornPicturesFollowTheirNeighbours) {
    // The pictures' open sides are the sides with earth (content/art/earth_NN.svg).
    struct Case {
        bool up, down, left, right;
        const char* image;
    };
    // The sixteen rows cover each combination of four neighbours once. Rows are numbered downward,
    // so up is y - 1; a cell with earth only on its right, at (11, 20), gets earth_02.
    const Case earth[] = {
        {false, false, false, false, "art/earth_01"}, {false, false, false, true, "art/earth_02"},
        {false, false, true, true, "art/earth_03"},   {false, false, true, false, "art/earth_04"},
        {false, true, false, true, "art/earth_05"},   {false, true, true, false, "art/earth_06"},
        {true, false, true, false, "art/earth_07"},   {true, false, false, true, "art/earth_08"},
        {false, true, false, false, "art/earth_09"},  {true, true, false, false, "art/earth_10"},
        {true, false, false, false, "art/earth_11"},  {false, true, true, true, "art/earth_12"},
        {true, true, false, true, "art/earth_13"},    {true, true, true, false, "art/earth_14"},
        {true, true, true, true, "art/earth_15"},     {true, false, true, true, "art/earth_16"},
    };
    const int x = 10, y = 20;
    for (const Case& c : earth) {
        SCOPED_TRACE(c.image);
        // A fresh board for each case keeps the neighbours of the case before from counting.
        ObjectsMatrixMap board;
        board.Set(x, y, EnumObject::Earth);
        if (c.up) board.Set(x, y - 1, EnumObject::Earth);
        if (c.down) board.Set(x, y + 1, EnumObject::Earth);
        if (c.left) board.Set(x - 1, y, EnumObject::Earth);
        if (c.right) board.Set(x + 1, y, EnumObject::Earth);
        board.Set(x - 1, y - 1, EnumObject::Earth);  // diagonals never count
        board.Set(x + 1, y + 1, EnumObject::Apple);  // nor does anything but earth
        TUVObject* piece = spawner->SpawnObject(EnumObject::Earth, board, x, y);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->TypeObject, EnumObject::Earth);
        EXPECT_EQ(Image(*piece), c.image);
    }

    struct ThornCase {
        int dx, dy;  // where its earth is
        const char* image;
    };
    // The thorn points away from the earth that carries it: earth below, at (10, 21), gives
    // thorn_up, and earth on the left, at (9, 20), gives thorn_right.
    const ThornCase thorns[] = {
        {0, 1, "art/thorn_up"}, {0, -1, "art/thorn_down"}, {-1, 0, "art/thorn_right"}, {1, 0, "art/thorn_left"}};
    for (const ThornCase& c : thorns) {
        SCOPED_TRACE(c.image);
        ObjectsMatrixMap board;
        board.Set(x, y, EnumObject::Thorn);
        board.Set(x + c.dx, y + c.dy, EnumObject::Earth);
        TUVObject* piece = spawner->SpawnObject(EnumObject::Thorn, board, x, y);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->TypeObject, EnumObject::Thorn);
        EXPECT_EQ(Image(*piece), c.image);
    }
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(SpawnerTest, SpawnsEveryShippedRowByName) {
    // Spawning by name needs no board, so even the rows that are normally chosen by neighbours can
    // be made one by one.
    for (const TUVObjectInfo& row : spawner->ObjectSystem->ObjectInfos) {
        SCOPED_TRACE(row.Name);
        TUVObject* piece = spawner->SpawnObject(row.Name);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->TypeObject, row.Type);
    }
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(SpawnerTest, NothingToSpawnMakesNothing) {
    // The object count is taken first to show that an empty request creates no object, not even
    // one that is later removed. Such a request is no error either, unlike a name that has no row.
    const std::size_t before = scene.ObjectCount();
    EXPECT_EQ(spawner->SpawnObject(EnumObject::None, matrix, 3, 4), nullptr);
    EXPECT_EQ(spawner->SpawnObject(""), nullptr);
    EXPECT_EQ(scene.ObjectCount(), before);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(SpawnerTest, AMissingRowOrTemplateIsAnErrorNamingIt) {
    // This template is valid JSON but has no components, so a copy can be made although it holds
    // no board piece.
    testing_support::WriteFile(data / "content/Objects/Plain.json", R"({"name": "Plain"})");
    // Initialising again moves the content folder to the temporary one, where Plain is the only
    // template.
    ASSERT_TRUE(engine::Application::Init({data / "data", data / "content", "en"}));
    auto table = std::make_shared<TUVObjectSystem>();
    // The table has a row of kind Earth but none named Earth1. Earth is looked up by the name its
    // neighbours give, so a lone earth cell still finds no row.
    table->ObjectInfos = {
        {"Apple", EnumObject::Apple, "", "", "Objects/NoSuchApple"},
        {"Plain", EnumObject::Rock, "", "", "Objects/Plain"},
        {"Earth3", EnumObject::Earth, "", "", "Objects/Earth3"},
    };
    table->Origin = "Data/TestTable";
    spawner->ObjectSystem = table;

    struct Case {
        const char* what;
        TUVObject* (*spawn)(TUVSpawner&);
        const char* message;
    };
    // The cases follow the lookup from start to end: no row for the kind, the name or the picture,
    // then a row whose template cannot be made, then a copy without a piece.
    const Case cases[] = {
        {"kind without a row", [](TUVSpawner& s) { return s.SpawnObject(EnumObject::Gate, ObjectsMatrixMap{}, 0, 0); },
         "Data/TestTable has no template for kind Gate"},
        {"name without a row", [](TUVSpawner& s) { return s.SpawnObject("Nope"); },
         "has no template for row \"Nope\""},
        {"earth picture without a row",
         [](TUVSpawner& s) {
             ObjectsMatrixMap board;
             board.Set(4, 4, EnumObject::Earth);
             return s.SpawnObject(EnumObject::Earth, board, 4, 4);
         },
         "no template for row \"Earth1\" (Earth at 4, 4)"},
        {"missing template", [](TUVSpawner& s) { return s.SpawnObject(EnumObject::Apple, ObjectsMatrixMap{}, 0, 0); },
         "template \"Objects/NoSuchApple\" of kind Apple could not be made"},
        {"template without a piece", [](TUVSpawner& s) { return s.SpawnObject("Plain"); },
         "template \"Objects/Plain\" of row \"Plain\" has no board piece"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the log for each case makes sure that the message found was written by this
        // spawn.
        Log::Clear();
        EXPECT_EQ(c.spawn(*spawner), nullptr);
        EXPECT_TRUE(Log::Contains(LogLevel::Error, c.message));
    }
    // Destroyed objects leave the scene only at the flush, so the children are counted after it.
    // The copy of Plain is the one that had to be removed.
    scene.FlushDestroyed();
    EXPECT_EQ(spawner->Object().ChildCount(), 0u) << "a copy without a piece is not left behind";
}

TEST_F(SpawnerTest, ASpawnerTemplateNamesItsObjectTable) {
    // The components entry is an array with one object in it. Its ObjectSystem is a resource name,
    // which loading turns into a table.
    const nlohmann::json tree = {
        {"name", "Spawner"},
        {"components", {{{"type", "TUVSpawner"}, {"ObjectSystem", "Data/ObjectSystem"}}}},
    };
    engine::GameObject* made = engine::Templates::Instantiate(scene, tree, "Scenes/Test");
    ASSERT_NE(made, nullptr);
    auto* second = made->GetComponent<TUVSpawner>();
    ASSERT_TRUE(second && second->ObjectSystem);
    // The fixture's spawner was the instance until now; the one made last takes over.
    EXPECT_EQ(TUVSpawner::Instance, second);
    TUVObject* apple = second->SpawnObject("Apple");
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(apple->Object().Parent(), made);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}
}  // namespace
