/*
 * Checks how level data is kept and read: an object table looked up by kind or name, a board
 * matrix turned into lists of placed cells, and the JSON forms of the store, hints and table.
 * Small rows and sample assets built here go through conversion, saving, loading or parsing, and
 * the tests compare what was kept and what was logged. The log is shared state, so the tests that
 * count its lines clear it first. The parameterised suites run one body over a table of cases, and
 * the Kept overloads flatten a loaded asset to one string so that a case can state its whole
 * result.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "game/core/TUVRules.h"
#include "game/pieces/LevelData.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "support/TempDir.h"

using engine::Log;
using engine::LogLevel;
using nlohmann::json;

namespace {

// Describe and Sprite stay as TUVObjectInfo starts them; a test that needs them sets them
// afterwards, as SampleObjects does.
TUVObjectInfo Row(std::string name, EnumObject type, std::string address) {
    TUVObjectInfo info;
    info.Name = std::move(name);
    info.Type = type;
    info.Address = std::move(address);
    return info;
}

// Meant for failure messages. The empty check comes first because front() on an empty list is
// undefined, and a test may fail precisely because nothing was logged.
std::string FirstLine() { return Log::Entries().empty() ? std::string("nothing logged") : Log::Entries().front().text; }

// The log outlives a single test, so it is cleared before each one; otherwise the exact counts
// below would include lines from an earlier test.
class LevelData : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }
};

// ---- Object table ----

TEST_F(LevelData, ObjectTableLooksUpByKindAndByNameButNeverThornByKind) {
    // The Thorn row comes first and has a name but no kind key, so this shows that a row can be
    // found by name while its kind stays out of the index.
    TUVObjectSystem table;
    table.ObjectInfos = {Row("ThornT", EnumObject::Thorn, "Objects/ThornT"),
                         Row("Fruit", EnumObject::Apple, "Objects/Fruit")};

    // Filling ObjectInfos builds nothing; the index appears with the first lookup.
    EXPECT_TRUE(table.ObjectInfoTable().empty());
    // The first lookup is by name, and it builds the whole index.
    EXPECT_EQ(table.GetObjectAddress("ThornT"), "Objects/ThornT");
    // The three keys are the names "ThornT" and "Fruit" and the kind Apple. Indexing Thorn by kind
    // as well would make it four.
    EXPECT_EQ(table.ObjectInfoTable().size(), 3u);  // two names, one kind
    EXPECT_TRUE(table.ObjectInfoTable().contains(TUVObjectSystem::Key(EnumObject::Apple)));

    // The Apple row is named "Fruit", so a kind lookup that went through the kind's own name would
    // miss here.
    EXPECT_EQ(table.GetObjectAddress(EnumObject::Apple), "Objects/Fruit");
    EXPECT_EQ(table.GetObjectAddress("Fruit"), "Objects/Fruit");
    // The index is asked directly, since GetObjectAddress with Thorn would log a warning and spoil
    // the count that follows.
    EXPECT_FALSE(table.ObjectInfoTable().contains(TUVObjectSystem::Key(EnumObject::Thorn)));
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);

    const TUVObjectInfo* card = table.GetCardInfo("Fruit");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Title(), "Fruit");
    EXPECT_EQ(card->Type, EnumObject::Apple);
}

// Thorn is asked for by kind although a Thorn row exists: the miss is the normal answer for that
// kind. Each of the three failed lookups, GetCardInfo included, logs one warning, which makes the
// total of 3. Origin is the prefix of the messages.
TEST_F(LevelData, ObjectTableAnswersEmptyForAMissingKeyAndNamesIt) {
    TUVObjectSystem table;
    table.Origin = "fixture";
    table.ObjectInfos = {Row("ThornT", EnumObject::Thorn, "Objects/ThornT")};

    EXPECT_EQ(table.GetObjectAddress(EnumObject::Thorn), "");
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "fixture: no row for the kind Thorn"));
    EXPECT_EQ(table.GetObjectAddress("Earth7"), "");
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "fixture: no row for the name \"Earth7\""));
    EXPECT_EQ(table.GetCardInfo("Earth7"), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 3);
}

// One table of rows with one lookup into it. With kind None the lookup goes by name; otherwise the
// lookup field is ignored and left empty.
struct DuplicateCase {
    const char* name;
    std::vector<TUVObjectInfo> rows;
    EnumObject kind;           // looked up by kind (None: by `lookup`)
    const char* lookup;
    const char* expected;      // the address found
    const char* error;         // expected in the one error line, or null when none
};

// Failure messages name the case.
void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

// Clears the log per case, because the test expects exactly one error or none.
class ObjectTableDuplicates : public ::testing::TestWithParam<DuplicateCase> {
protected:
    void SetUp() override { Log::Clear(); }
};

// On a clash the first row stays the answer and the later row is the one reported. The same lookup
// runs twice to show that a second one neither changes the address nor logs the error again.
TEST_P(ObjectTableDuplicates, KeepTheFirstRowAndLogOnce) {
    const DuplicateCase& c = GetParam();
    TUVObjectSystem table;
    table.Origin = "fixture";
    table.ObjectInfos = c.rows;
    for (int i = 0; i < 2; ++i) {  // the index is built once: one error, however many lookups
        const std::string address =
            c.kind == EnumObject::None ? table.GetObjectAddress(std::string_view(c.lookup)) : table.GetObjectAddress(c.kind);
        EXPECT_EQ(address, c.expected);
    }
    // A null error means the case has no clash, so no error line may appear.
    EXPECT_EQ(Log::Count(LogLevel::Error), c.error ? 1 : 0);
    if (c.error) {
        EXPECT_TRUE(Log::Contains(LogLevel::Error, c.error)) << FirstLine();
    }
    // An explicit build reports the clash through its result. It runs after the error count so
    // that whatever a rebuild logs can't disturb that count.
    EXPECT_EQ(table.CreateHashTable(), c.error == nullptr);
}

// The clashes cover the two key types. In SameName both rows are Earth, yet only the name is
// reported, and ManyEarthAndThornRows repeats both kinds without an error: Earth and Thorn rows
// may share a kind as long as their names differ.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectTableDuplicates,
    ::testing::Values(
        DuplicateCase{"SameKind",
                      {Row("Rock", EnumObject::Rock, "Objects/Rock"), Row("Boulder", EnumObject::Rock, "Objects/Boulder")},
                      EnumObject::Rock, "", "Objects/Rock",
                      "fixture: ObjectInfos[1] \"Boulder\": the kind Rock is already the key of ObjectInfos[0] \"Rock\""},
        DuplicateCase{"SameName",
                      {Row("Earth3", EnumObject::Earth, "Objects/Earth3"), Row("Earth3", EnumObject::Earth, "Objects/Other")},
                      EnumObject::None, "Earth3", "Objects/Earth3",
                      "fixture: ObjectInfos[1] \"Earth3\": the name \"Earth3\" is already the key of ObjectInfos[0]"},
        // A name that equals another row's kind name is no clash: names and kinds are different keys.
        DuplicateCase{"NameLikeAKind",
                      {Row("Gate", EnumObject::Rock, "Objects/A"), Row("Door", EnumObject::Gate, "Objects/B")},
                      EnumObject::Gate, "", "Objects/B", nullptr},
        DuplicateCase{"ManyEarthAndThornRows",
                      {Row("Earth1", EnumObject::Earth, "Objects/Earth1"), Row("Earth2", EnumObject::Earth, "Objects/Earth2"),
                       Row("ThornT", EnumObject::Thorn, "Objects/ThornT"), Row("ThornD", EnumObject::Thorn, "Objects/ThornD")},
                      EnumObject::None, "Earth2", "Objects/Earth2", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Ties the shipped table to the code that reads it. A tile name that TUVRules can return but the
// table lacks fails here, as does a row whose address doesn't follow the "Objects/" plus name
// pattern.
TEST_F(LevelData, ShippedObjectTableHoldsEveryRowTheGameLooksUp) {
    testing_support::TempDir data;
    ASSERT_TRUE(engine::Application::Init({data.Path(), {}, "en"}));  // the content folder of the build
    // Drops what Init logged, so that the final check for no warnings or errors covers only the
    // table.
    Log::Clear();
    TUVObjectSystem table;
    ASSERT_TRUE(table.LoadFromResource());
    EXPECT_TRUE(table.CreateHashTable());
    for (EnumObject kind : {EnumObject::Worm, EnumObject::Apple, EnumObject::Rock, EnumObject::Gate})
        EXPECT_EQ(table.GetObjectAddress(kind), "Objects/" + std::string(EnumObjectName(kind)));

    // Every name the terrain tiling can choose, over all 16 neighbourhoods of an earth cell.
    ObjectsMatrixMap board;
    // Each bit of mask stands for one neighbour of (5, 5): 1 is (5, 4), 2 is (5, 6), 4 is (4, 5)
    // and 8 is (6, 5). Mask 5, for example, sets (5, 4) and (4, 5). Counting from 0 to 15 gives
    // each combination once, and the board is cleared so no neighbour remains from the mask
    // before.
    for (int mask = 0; mask < 16; ++mask) {
        board.Clear();
        board.Set(5, 5, EnumObject::Earth);
        if (mask & 1) board.Set(5, 4, EnumObject::Earth);
        if (mask & 2) board.Set(5, 6, EnumObject::Earth);
        if (mask & 4) board.Set(4, 5, EnumObject::Earth);
        if (mask & 8) board.Set(6, 5, EnumObject::Earth);
        const std::string name(TUVRules::CheckEarth(board, 5, 5));
        const TUVObjectInfo* row = table.GetCardInfo(name);
        ASSERT_NE(row, nullptr) << name;
        EXPECT_EQ(row->Type, EnumObject::Earth);
        EXPECT_EQ(row->Address, "Objects/" + name);
    }
    // The loop above proves only the names that CheckEarth returned; this asks for Earth1 to
    // Earth16 by name, whether or not a mask led to them.
    for (int i = 1; i <= 16; ++i) EXPECT_NE(table.GetCardInfo("Earth" + std::to_string(i)), nullptr);
    // Thorn has no kind key, so its four rows can be reached only by these names.
    for (const char* name : {"ThornT", "ThornD", "ThornR", "ThornL"}) {
        const TUVObjectInfo* row = table.GetCardInfo(name);
        ASSERT_NE(row, nullptr) << name;
        EXPECT_EQ(row->Type, EnumObject::Thorn);
        EXPECT_EQ(row->Address, std::string("Objects/") + name);
    }
    // The lookups above must all be hits, since a miss would have logged a warning.
    EXPECT_EQ(Log::Count(LogLevel::Warning) + Log::Count(LogLevel::Error), 0);
}

// ---- Authoring form ----

TEST_F(LevelData, ConversionListsCellsColumnByColumnAndReplacesTheStore) {
    // The cells are set out of order on purpose. The result runs by column and then by row: Worm
    // (3, 7) is set before Apple (3, 2) but is listed after it, and Earth (2, 44) comes first
    // because its column is lowest.
    TUVMapMatrixLevelSystem levels;
    MapData first;
    first.MapMatrix.Set(3, 7, EnumObject::Worm);
    first.MapMatrix.Set(3, 2, EnumObject::Apple);
    first.MapMatrix.Set(4, 0, EnumObject::Rock);
    first.MapMatrix.Set(2, 44, EnumObject::Earth);
    levels.MapDatas = {first, MapData{}};
    // Five stale entries in the store: the size of 2 afterwards shows that the conversion replaces
    // the list, where appending would give 7.
    levels.MapMatrixStoreSystem.MapMatrixInfoList.resize(5);

    EXPECT_TRUE(levels.SaveToMapMatrixStoreSystem());
    const auto& store = levels.MapMatrixStoreSystem.MapMatrixInfoList;
    ASSERT_EQ(store.size(), 2u);
    const std::vector<TUVObjectMapInfo> expected = {
        {EnumObject::Earth, 2, 44}, {EnumObject::Apple, 3, 2}, {EnumObject::Worm, 3, 7}, {EnumObject::Rock, 4, 0}};
    EXPECT_EQ(store[0].ObjectInfoList, expected);
    // An empty level keeps its entry, so the store's indices still match those of MapDatas.
    EXPECT_TRUE(store[1].ObjectInfoList.empty());
}

// The grid is one column and one row larger than the board. (21, 44) is the last cell that fits,
// (22, 0) is one column too far and (0, 45) one row too far, so both limits are tried at their
// edge.
TEST_F(LevelData, ConversionLeavesOutCellsBeyondTheBoard) {
    TUVMapMatrixLevelSystem levels;
    MapData big;
    big.MapMatrix = EnumObjectGrid(23, 46);
    big.MapMatrix.Set(21, 44, EnumObject::Earth);
    big.MapMatrix.Set(22, 0, EnumObject::Rock);
    big.MapMatrix.Set(0, 45, EnumObject::Apple);
    levels.MapDatas = {MapData{}, big};

    // The result is false, yet the conversion runs to the end: both levels are stored, and the
    // oversized one keeps the cell that fits.
    EXPECT_FALSE(levels.SaveToMapMatrixStoreSystem());
    ASSERT_EQ(levels.MapMatrixStoreSystem.MapMatrixInfoList.size(), 2u);
    EXPECT_EQ(levels.MapMatrixStoreSystem.MapMatrixInfoList[1].ObjectInfoList,
              std::vector<TUVObjectMapInfo>{TUVObjectMapInfo(EnumObject::Earth, 21, 44)});
    // One error for each cell left out. The big grid sits at index 1 so that the message must name
    // the right level.
    EXPECT_EQ(Log::Count(LogLevel::Error), 2);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "MapDatas[1]: the Rock at (22, 0) lies outside the 22 x 45 board"));
}

// A starting matrix of a given size and what must remain of it. The expected list has to be in
// column order, because it is compared with GetObjectInfoList as a whole.
struct ExtendCase {
    const char* name;
    int width, height;
    std::vector<TUVObjectMapInfo> cells;     // set before
    std::vector<TUVObjectMapInfo> expected;  // every non-empty cell after, column by column
};

// Failure messages name the case.
void PrintTo(const ExtendCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

// A plain fixture is enough here, since these cases check only the matrix and not the log.
class ExtendMapData : public ::testing::TestWithParam<ExtendCase> {};

// Each kept cell moves down by 14 rows: y 0 goes to 14, 8 to 22 and 16 to 30. The 17 rows then
// have 14 empty rows on either side, which gives the height of 45. The result is 22 x 45 whatever
// the starting size of the case.
TEST_P(ExtendMapData, MovesTheSeventeenRowsToRows14To30) {
    const ExtendCase& c = GetParam();
    TUVMapMatrixLevelSystem levels;
    levels.MapDatas.resize(1);
    levels.MapDatas[0].MapMatrix = EnumObjectGrid(c.width, c.height);
    for (const auto& cell : c.cells) levels.MapDatas[0].MapMatrix.Set(cell.x, cell.y, cell.Object);

    EXPECT_TRUE(levels.ExtendMapData());
    const EnumObjectGrid& after = levels.MapDatas[0].MapMatrix;
    EXPECT_EQ(after.Width(), 22);
    EXPECT_EQ(after.Height(), 45);
    // The whole list is compared, so a cell left behind at its old row would fail as surely as a
    // missing one.
    EXPECT_EQ(TUVMapMatrixLevelSystem::GetObjectInfoList(levels.MapDatas[0]), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtendMapData,
    ::testing::Values(
        ExtendCase{"Legacy22x17", 22, 17,
                   {{EnumObject::Earth, 0, 16}, {EnumObject::Worm, 21, 0}, {EnumObject::Gate, 10, 8}},
                   {{EnumObject::Earth, 0, 30}, {EnumObject::Gate, 10, 22}, {EnumObject::Worm, 21, 14}}},
        // Already 22 x 45: only rows 0 to 16 survive, moved down; rows 17 and on are lost.
        ExtendCase{"Full22x45", 22, 45,
                   {{EnumObject::Rock, 5, 0}, {EnumObject::Rock, 5, 16}, {EnumObject::Apple, 5, 17},
                    {EnumObject::Earth, 6, 44}},
                   {{EnumObject::Rock, 5, 14}, {EnumObject::Rock, 5, 30}}},
        // Columns beyond 21 are not copied.
        ExtendCase{"Wider", 25, 17, {{EnumObject::Earth, 21, 3}, {EnumObject::Earth, 24, 3}}, {{EnumObject::Earth, 21, 17}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A matrix needs at least 22 columns and 17 rows. The first is one row short and the last one
// column short, while the middle one just fits; it is still widened, so one bad level doesn't stop
// the others.
TEST_F(LevelData, ExtendMapDataLeavesATooSmallMatrixAloneAndWidensTheRest) {
    TUVMapMatrixLevelSystem levels;
    levels.MapDatas.resize(3);
    levels.MapDatas[0].MapMatrix = EnumObjectGrid(22, 16);
    levels.MapDatas[0].MapMatrix.Set(1, 1, EnumObject::Earth);
    levels.MapDatas[1].MapMatrix = EnumObjectGrid(22, 17);
    levels.MapDatas[1].MapMatrix.Set(1, 1, EnumObject::Earth);
    levels.MapDatas[2].MapMatrix = EnumObjectGrid(21, 17);
    // Copies taken before the call, so the refused matrices can be compared cell by cell and in
    // size.
    const EnumObjectGrid short0 = levels.MapDatas[0].MapMatrix, narrow2 = levels.MapDatas[2].MapMatrix;

    EXPECT_FALSE(levels.ExtendMapData());
    EXPECT_EQ(levels.MapDatas[0].MapMatrix, short0);
    EXPECT_EQ(levels.MapDatas[2].MapMatrix, narrow2);
    EXPECT_EQ(levels.MapDatas[1].MapMatrix.Height(), 45);
    // The cell at (1, 1) moved down 14 rows.
    EXPECT_EQ(levels.MapDatas[1].MapMatrix.Get(1, 15), EnumObject::Earth);
    EXPECT_EQ(Log::Count(LogLevel::Error), 2);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "MapDatas[0] is 22 x 16"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "MapDatas[2] is 21 x 17"));
}

// ---- JSON forms ----

TUVMapMatrixStoreSystem SampleStore() {
    // Level 0 uses the two opposite corners of the board, (0, 0) and (21, 44). Level 1 stays
    // empty, so a round trip that dropped empty levels would show. Level 2 lists its records out
    // of column order, so one that sorted them would show too.
    TUVMapMatrixStoreSystem store;
    store.MapMatrixInfoList.resize(3);
    store.MapMatrixInfoList[0].ObjectInfoList = {{EnumObject::Earth, 0, 0}, {EnumObject::Worm, 3, 7}, {EnumObject::Thorn, 21, 44}};
    store.MapMatrixInfoList[2].ObjectInfoList = {{EnumObject::Gate, 10, 20}, {EnumObject::Rock, 4, 4},
                                                 {EnumObject::Apple, 1, 2}};
    return store;
}

// The four moves appear in one hint, and the empty second hint must keep its place between the
// others.
TUVHintInfoSystem SampleHints() {
    TUVHintInfoSystem hints;
    hints.HintInfos = {{{EnumInput::Right, EnumInput::Up, EnumInput::Left, EnumInput::Down}}, {}, {{EnumInput::Up}}};
    return hints;
}

// The quotes in Describe make the round trip depend on correct JSON escaping. The second row
// leaves Describe and Sprite unset, so rows with and without them are both covered.
TUVObjectSystem SampleObjects() {
    TUVObjectSystem objects;
    objects.ObjectInfos = {Row("Worm", EnumObject::Worm, "Objects/Worm"), Row("Earth1", EnumObject::Earth, "Objects/Earth1")};
    objects.ObjectInfos[0].Describe = "a \"quoted\" note";
    objects.ObjectInfos[0].Sprite = "Sprites/Worm";
    return objects;
}

// The save goes by way of a temporary file, Store.json.tmp. A link already lies at that name,
// pointing to another file: the save must still succeed, leave the link's target as it was, and
// give the finished file its normal permissions.
TEST_F(LevelData, SavingNeverWritesThroughALinkAndLeavesContentReadableByAll) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "victim", "keep");
    std::filesystem::create_symlink(dir / "victim", dir / "Store.json.tmp");
    // The permissions expected below depend on the process's umask, so it is fixed at 022. The
    // call returns the old mask, which is put back after the save because it applies to the whole
    // process.
    const ::mode_t umask = ::umask(022);
    ASSERT_TRUE(SampleStore().SaveToFile(dir / "Store.json")) << FirstLine();
    ::umask(umask);
    // Had the save opened the link and written through it, this file would hold the JSON text in
    // place of "keep".
    EXPECT_EQ(testing_support::ReadFile(dir / "victim"), "keep");
    EXPECT_EQ(testing_support::ReadFile(dir / "Store.json"), SampleStore().ToJsonText());
    // This is mode 0644: the owner reads and writes, group and others only read. A temporary file
    // made for the owner alone and then renamed would fail here.
    EXPECT_EQ(std::filesystem::status(dir / "Store.json").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::others_read);
}

// Saving takes a full path with its extension, while loading takes a name relative to the content
// folder without ".json". Init must come first, as it points that folder at the temporary
// directory.
TEST_F(LevelData, AssetsSurviveSavingAndLoadingByName) {
    testing_support::TempDir dir;
    ASSERT_TRUE(engine::Application::Init({dir / "data", dir / "content", "en"}));
    // Removes what Init logged, because the test later expects an entirely empty log.
    Log::Clear();
    ASSERT_TRUE(SampleStore().SaveToFile(dir / "content/Data/Store.json"));
    ASSERT_TRUE(SampleHints().SaveToFile(dir / "content/Data/Hints.json"));
    ASSERT_TRUE(SampleObjects().SaveToFile(dir / "content/Data/Objects.json"));

    TUVMapMatrixStoreSystem store;
    TUVHintInfoSystem hints;
    TUVObjectSystem objects;
    ASSERT_TRUE(store.LoadFromResource("Data/Store"));
    ASSERT_TRUE(hints.LoadFromResource("Data/Hints"));
    ASSERT_TRUE(objects.LoadFromResource("Data/Objects"));
    EXPECT_EQ(store.MapMatrixInfoList, SampleStore().MapMatrixInfoList);
    EXPECT_EQ(hints.HintInfos, SampleHints().HintInfos);
    EXPECT_EQ(objects.ObjectInfos, SampleObjects().ObjectInfos);
    // Loading records the resource name as Origin, which is what later lookup warnings begin with.
    EXPECT_EQ(objects.Origin, "Data/Objects");
    EXPECT_EQ(Log::Entries().size(), 0u);

    // One record per line in the stored text.
    const std::string text = testing_support::ReadFile(dir / "content/Data/Store.json");
    // The line breaks, the eight spaces and the comma are all part of the match. The Worm is the
    // middle record of its level, so a comma follows it.
    EXPECT_NE(text.find("\n        {\"Object\": \"Worm\", \"x\": 3, \"y\": 7},\n"), std::string::npos) << text;
    // The temporary file must be gone once the save has finished.
    EXPECT_FALSE(std::filesystem::exists(dir / "content/Data/Store.json.tmp"));

    // The store still holds the sample from the load above. A failed load empties it, so a caller
    // can't go on with the previous asset by mistake.
    EXPECT_FALSE(store.LoadFromResource("Data/Missing"));
    EXPECT_TRUE(store.MapMatrixInfoList.empty());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Data/Missing"));
}

// The first lookup is needed to build the index. Without a reset on loading, the kind Worm would
// still lead to the old row, and the second lookup would not find "Objects/Segment".
TEST_F(LevelData, LoadingResetsTheObjectIndex) {
    TUVObjectSystem objects = SampleObjects();
    EXPECT_EQ(objects.GetObjectAddress(EnumObject::Worm), "Objects/Worm");
    ASSERT_TRUE(objects.FromJson(json::parse(R"({"ObjectInfos": [
        {"Name": "Segment", "Type": "Worm", "Address": "Objects/Segment"}]})"), "second"));
    EXPECT_EQ(objects.GetObjectAddress(EnumObject::Worm), "Objects/Segment");
    // The old Worm row had a Describe text. The new row has no such field, so it must read as
    // empty and carry nothing over.
    EXPECT_EQ(objects.GetCardInfo("Segment")->Describe, "");
}

// What an asset kept, as text: "level:kind x y;" records, "hint:moves;" or "name=address;".
std::string Kept(const TUVMapMatrixStoreSystem& store) {
    // A record ends with a comma and a level with a semicolon, so one Worm at (3, 4) in level 0
    // gives "0:Worm 3 4,;". An empty level still gives "0:;", which sets it apart from a store
    // with no levels, which gives an empty string.
    std::string s;
    for (std::size_t i = 0; i < store.MapMatrixInfoList.size(); ++i) {
        s += std::to_string(i) + ":";
        for (const auto& r : store.MapMatrixInfoList[i].ObjectInfoList)
            s += std::string(EnumObjectName(r.Object)) + " " + std::to_string(r.x) + " " + std::to_string(r.y) + ",";
        s += ";";
    }
    return s;
}
// Hints carry no index; the semicolons show their places. "Up,;;" is a hint with one move followed
// by an empty one.
std::string Kept(const TUVHintInfoSystem& hints) {
    std::string s;
    for (const auto& h : hints.HintInfos) {
        for (EnumInput input : h.InputList) s += std::string(EnumInputName(input)) + ",";
        s += ";";
    }
    return s;
}
// Rows have neither index nor placeholder, so a dropped row leaves no trace in the text.
std::string Kept(const TUVObjectSystem& objects) {
    std::string s;
    for (const auto& row : objects.ObjectInfos) s += row.Name + "=" + row.Address + ";";
    return s;
}

// Selects which asset type the shared test body parses a case into.
enum class Asset { Store, Hints, Objects };

// Since ok defaults to false, a case that expects a refusal can leave it out; only the case that
// merely warns sets it to true.
struct BadJsonCase {
    const char* name;
    Asset asset;
    const char* text;
    const char* message;  // expected in a logged line ("fixture: " comes first)
    const char* kept;     // Kept() of what was loaded
    bool ok = false;
};

// Failure messages name the case.
void PrintTo(const BadJsonCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

// Clears the log for each case, because the number of errors is checked exactly.
class BadJson : public ::testing::TestWithParam<BadJsonCase> {
protected:
    void SetUp() override { Log::Clear(); }
};

// Each asset starts out filled with sample data, so anything FromJson failed to clear would turn
// up in kept. A refused document may still leave sound parts behind, which is why the result and
// the kept text are checked separately.
TEST_P(BadJson, NamesTheFieldAndKeepsOnlyWhatIsSound) {
    const BadJsonCase& c = GetParam();
    // The text of a case must be well-formed JSON, as parse throws otherwise; the faults under
    // test are in the fields and not in the syntax.
    const json document = json::parse(c.text);
    bool ok = false;
    std::string kept;
    switch (c.asset) {
        case Asset::Store: {
            TUVMapMatrixStoreSystem store = SampleStore();
            ok = store.FromJson(document, "fixture");
            kept = Kept(store);
            break;
        }
        case Asset::Hints: {
            TUVHintInfoSystem hints = SampleHints();
            ok = hints.FromJson(document, "fixture");
            kept = Kept(hints);
            break;
        }
        case Asset::Objects: {
            TUVObjectSystem objects = SampleObjects();
            ok = objects.FromJson(document, "fixture");
            kept = Kept(objects);
            break;
        }
    }
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(kept, c.kept);
    // No level is given, so the same check serves the cases that log an error and the one that
    // logs only a warning.
    EXPECT_TRUE(Log::Contains(std::string("fixture: ") + c.message)) << FirstLine();
    // A refused document logs exactly one error, and one that is accepted logs none.
    EXPECT_EQ(Log::Count(LogLevel::Error), c.ok ? 0 : 1);
}

// A bad record is dropped alone: in UnknownKind the Worm before it stays. A bad level keeps an
// empty place, so in LevelNotAnObject the Gate is still in level 1. HugeColumn is 2 to the power
// 32 plus 2: cut to 32 bits it would become 2, a valid column, so the range has to be checked
// before narrowing.
INSTANTIATE_TEST_SUITE_P(
    Store, BadJson,
    ::testing::Values(
        BadJsonCase{"UnknownKind", Asset::Store,
                    R"({"MapMatrixInfoList": [{"ObjectInfoList": [{"Object": "Worm", "x": 3, "y": 4},
                        {"Object": "Wrom", "x": 4, "y": 4}]}]})",
                    "MapMatrixInfoList[0].ObjectInfoList[1].Object: \"Wrom\" is not a kind of cell", "0:Worm 3 4,;"},
        BadJsonCase{"NoneIsNeverStored", Asset::Store,
                    R"({"MapMatrixInfoList": [{"ObjectInfoList": [{"Object": "None", "x": 3, "y": 4}]}]})",
                    "MapMatrixInfoList[0].ObjectInfoList[0].Object: \"None\" is not a kind of cell", "0:;"},
        BadJsonCase{"ColumnPastTheBoard", Asset::Store,
                    R"({"MapMatrixInfoList": [{"ObjectInfoList": []}, {"ObjectInfoList": [{"Object": "Rock", "x": 22, "y": 4}]}]})",
                    "MapMatrixInfoList[1].ObjectInfoList[0].x: 22 is outside the board (0 to 21)", "0:;1:;"},
        BadJsonCase{"RowPastTheBoard", Asset::Store,
                    R"({"MapMatrixInfoList": [{"ObjectInfoList": [{"Object": "Rock", "x": 2, "y": 45}]}]})",
                    "MapMatrixInfoList[0].ObjectInfoList[0].y: 45 is outside the board (0 to 44)", "0:;"},
        BadJsonCase{"NegativeRow", Asset::Store,
                    R"({"MapMatrixInfoList": [{"ObjectInfoList": [{"Object": "Rock", "x": 2, "y": -1}]}]})",
                    "MapMatrixInfoList[0].ObjectInfoList[0].y: -1 is outside the board", "0:;"},
        BadJsonCase{"HugeColumn", Asset::Store,
                    R"({"MapMatrixInfoList": [{"ObjectInfoList": [{"Object": "Rock", "x": 4294967298, "y": 1}]}]})",
                    "MapMatrixInfoList[0].ObjectInfoList[0].x: 4294967298 is outside the board", "0:;"},
        BadJsonCase{"FractionalRow", Asset::Store,
                    R"({"MapMatrixInfoList": [{"ObjectInfoList": [{"Object": "Rock", "x": 2, "y": 3.5}]}]})",
                    "MapMatrixInfoList[0].ObjectInfoList[0].y: expected an integer, found 3.5", "0:;"},
        BadJsonCase{"ColumnAsText", Asset::Store,
                    R"({"MapMatrixInfoList": [{"ObjectInfoList": [{"Object": "Rock", "x": "2", "y": 3}]}]})",
                    "MapMatrixInfoList[0].ObjectInfoList[0].x: expected an integer, found string", "0:;"},
        BadJsonCase{"MissingRow", Asset::Store,
                    R"({"MapMatrixInfoList": [{"ObjectInfoList": [{"Object": "Rock", "x": 2}]}]})",
                    "MapMatrixInfoList[0].ObjectInfoList[0].y: missing", "0:;"},
        BadJsonCase{"LevelNotAnObject", Asset::Store,
                    R"({"MapMatrixInfoList": [[], {"ObjectInfoList": [{"Object": "Gate", "x": 2, "y": 3}]}]})",
                    "MapMatrixInfoList[0]: expected an object, found array", "0:;1:Gate 2 3,;"},
        BadJsonCase{"NoList", Asset::Store, R"({"Levels": []})", "MapMatrixInfoList: missing", ""},
        BadJsonCase{"TopLevelArray", Asset::Store, R"([])", "(top level): expected an object, found array", ""},
        BadJsonCase{"UnknownFieldOnlyWarns", Asset::Store,
                    R"({"MapMatrixInfoList": [{"ObjectInfoList": [{"Object": "Apple", "x": 1, "y": 2, "z": 0}]}]})",
                    "MapMatrixInfoList[0].ObjectInfoList[0].z: unknown field, ignored", "0:Apple 1 2,;", true}),
    [](const auto& info) { return std::string(info.param.name); });

// One bad move empties its whole hint, unlike a bad record in the store, because the moves form a
// sequence. In FullIsNoMove the "Up" and "Left" before the fault go as well, while the first hint
// stays: "Up,;;".
INSTANTIATE_TEST_SUITE_P(
    Hints, BadJson,
    ::testing::Values(
        BadJsonCase{"FullIsNoMove", Asset::Hints,
                    R"({"HintInfos": [{"InputList": ["Up"]}, {"InputList": ["Up", "Left", "Full", "Down"]}]})",
                    "HintInfos[1].InputList[2]: \"Full\" is not a move (Up, Down, Left, Right)", "Up,;;"},
        BadJsonCase{"UnknownMove", Asset::Hints, R"({"HintInfos": [{"InputList": ["right"]}]})",
                    "HintInfos[0].InputList[0]: \"right\" is not a move", ";"},
        BadJsonCase{"NumberForAMove", Asset::Hints, R"({"HintInfos": [{"InputList": [4]}]})",
                    "HintInfos[0].InputList[0]: expected the name of a move, found number", ";"},
        BadJsonCase{"ListNotAnArray", Asset::Hints, R"({"HintInfos": [{"InputList": "UDLR"}]})",
                    "HintInfos[0].InputList: expected an array, found string", ";"}),
    [](const auto& info) { return std::string(info.param.name); });

// A faulty row is left out entirely and the later rows move up, so UnknownType keeps only Rock.
// Even a wrong type in Sprite costs the row, although a row may leave Sprite out.
INSTANTIATE_TEST_SUITE_P(
    Objects, BadJson,
    ::testing::Values(
        BadJsonCase{"UnknownType", Asset::Objects,
                    R"({"ObjectInfos": [{"Name": "Stone", "Type": "Boulder", "Address": "Objects/Stone"},
                        {"Name": "Rock", "Type": "Rock", "Address": "Objects/Rock"}]})",
                    "ObjectInfos[0].Type: \"Boulder\" is not a kind of cell", "Rock=Objects/Rock;"},
        BadJsonCase{"MissingAddress", Asset::Objects, R"({"ObjectInfos": [{"Name": "Rock", "Type": "Rock"}]})",
                    "ObjectInfos[0].Address: missing", ""},
        BadJsonCase{"EmptyName", Asset::Objects,
                    R"({"ObjectInfos": [{"Name": "", "Type": "Rock", "Address": "Objects/Rock"}]})",
                    "ObjectInfos[0].Name: must not be empty", ""},
        BadJsonCase{"SpriteNotText", Asset::Objects,
                    R"({"ObjectInfos": [{"Name": "Rock", "Type": "Rock", "Sprite": 3, "Address": "Objects/Rock"}]})",
                    "ObjectInfos[0].Sprite: expected a string, found number", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Each valid value, 0 to 6 for kinds and 0 to 5 for inputs, must survive the trip to its name and
// back. Values just outside the range give "?", which does not read back as a kind, and "worm"
// shows that case matters.
TEST_F(LevelData, EnumerationNamesReadBackAndRefuseOthers) {
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(EnumObjectFromName(EnumObjectName(EnumObject(i))), EnumObject(i));
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(EnumInputFromName(EnumInputName(EnumInput(i))), EnumInput(i));
    EXPECT_EQ(EnumObjectName(EnumObject(7)), "?");
    EXPECT_EQ(EnumInputName(EnumInput(-1)), "?");
    EXPECT_FALSE(EnumObjectFromName("worm"));
    EXPECT_FALSE(EnumObjectFromName("?"));
    EXPECT_FALSE(EnumInputFromName(""));
}

}  // namespace
