/*
 * Checks short coin-count texts, the choice and loading of a language file, a per-scene singleton
 * lookup, and scroll lists nested in a sideways pager. The localization tests write small JSON
 * files into a temporary folder, point the application at it and read texts back. The pager tests
 * build a widget tree from JSON, then feed it pointer events one step at a time and read the
 * scroll offsets. Localization, application folders, input and log are reached through static
 * calls and outlive a test, so the fixtures reset or restore them around each one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "framework/FrameworkComponents.h"
#include "framework/KESInnerScrollRect.h"
#include "framework/KESLocalizationSystem.h"
#include "framework/KESNumber.h"
#include "framework/KESSingletonMB.h"
#include "platform/Application.h"
#include "platform/FrameDriver.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/RectTransform.h"
#include "support/TempDir.h"

namespace {
using engine::Log;
using nlohmann::json;

TEST(KESNumber, FormatsCountsExactlyWithTiesToEven) {
    // Ties go to the even digit: 1225 is 1.225K and becomes 1.22K, while 1235 is 1.235K and
    // becomes 1.24K. Zeros are dropped from an exact value (1000 is 1K, 1500 is 1.5K) but stay on
    // a rounded one (1005 is 1.00K). The suffix is chosen before rounding, so 999999 gives
    // 1000.00K and not 1M. Negative counts are written out in full, which includes INT64_MIN,
    // whose negation does not fit in 64 bits.
    const std::pair<std::int64_t, const char*> cases[] = {
        {999, "999"},          {1500, "1.5K"},       {2000, "2K"},          {1234567, "1.23M"},
        {1225, "1.22K"},       {1235, "1.24K"},      {1005, "1.00K"},       {-5, "-5"},
        {999999, "1000.00K"},  {0, "0"},             {-123456, "-123456"},  {1000, "1K"},
        {1010, "1.01K"},       {1015, "1.02K"},      {1006, "1.01K"},       {1000000, "1M"},
        {2500000000, "2.5B"},  {999999999, "1000.00M"}, {1234567890123, "1234.57B"},
        {INT64_MAX, "9223372036.85B"},  {INT64_MIN, "-9223372036854775808"},
    };
    for (auto [count, text] : cases) EXPECT_EQ(KESNumber::FomatCoin(count), text) << count;
}

TEST(KESLocalization, TheDeviceLanguagePicksTheFile) {
    // The result is the name of a file, not of a language, hence Vietnam for Vietnamese. Both
    // Chinese variants share one file, and a language without a file, or an empty name, falls back
    // to English.
    const std::pair<const char*, const char*> cases[] = {
        {"Japanese", "Japanese"},          {"Korean", "Korean"},       {"Chinese", "Chinese"},
        {"ChineseSimplified", "Chinese"},  {"ChineseTraditional", "Chinese"}, {"Spanish", "Spanish"},
        {"Portuguese", "Portuguese"},      {"Vietnamese", "Vietnam"},  {"French", "English"},
        {"English", "English"},            {"", "English"},
    };
    for (auto [system, name] : cases) EXPECT_EQ(KESLocalizationSystem::LanguageFor(system), name) << system;
}

// Lets a test swap the content folder and device language, then puts the real content folder back
// for the tests that follow.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be read before the test calls Init with its own folder; TearDown has no other
        // record of the real one.
        content = engine::Application::ContentFolder();
        KESLocalizationSystem::Reset();
        // Log::Contains searches what has been logged so far, so lines from earlier tests could
        // satisfy it.
        Log::Clear();
    }
    void TearDown() override {
        KESLocalizationSystem::Reset();
        engine::Application::Init({dir / "data", content, "en"});
    }
    testing_support::TempDir dir;
    std::filesystem::path content;
};

TEST_F(LocalizationTest, TextsComeFromTheLanguageFileOrAreTheKey) {
    testing_support::WriteFile(dir / "content/language/Chinese.json",
                               R"({"items": [{"key": "Level", "translated": "关卡"}, {"key": "Level", "translated": "x"}]})");
    // A Chinese Traditional device reads the Chinese file; French reads English, which is missing.
    ASSERT_TRUE(engine::Application::Init({dir / "data", dir / "content", "zh_TW"}));
    EXPECT_EQ(KESLocalizationSystem::Language(), "Chinese");
    // The file lists this key twice; the first entry wins and the later "x" is ignored.
    EXPECT_EQ(KESLocalizationSystem::GetText("Level"), "关卡");
    EXPECT_EQ(KESLocalizationSystem::GetText("Missing key"), "Missing key");
    EXPECT_TRUE(Log::Contains("_Missing key"));
    // A loaded table is kept, as the end of this test shows, so it is dropped before the device
    // language changes.
    KESLocalizationSystem::Reset();
    ASSERT_TRUE(engine::Application::Init({dir / "data", dir / "content", "fr_FR"}));
    EXPECT_EQ(KESLocalizationSystem::Language(), "English");
    EXPECT_EQ(KESLocalizationSystem::GetText("Level"), "Level");
    // The load is tried again until a file is there, then kept.
    testing_support::WriteFile(dir / "content/language/English.json", R"({"items": [{"key": "Level", "translated": "Stage"}]})");
    EXPECT_EQ(KESLocalizationSystem::GetText("Level"), "Stage");
    testing_support::WriteFile(dir / "content/language/English.json", R"({"items": []})");
    // The file on disk no longer has the key, so this text can only come from the table already in
    // memory.
    EXPECT_EQ(KESLocalizationSystem::GetText("Level"), "Stage");
    // A broken file is reported by name and leaves the keys as they are.
    KESLocalizationSystem::Reset();
    testing_support::WriteFile(dir / "content/language/English.json", R"({"items": [{"key": 3}]})");
    EXPECT_EQ(KESLocalizationSystem::GetText("Level"), "Level");
    // The key is the number 3 where a string is required; the message gives the file and the index
    // of the bad item.
    EXPECT_TRUE(Log::Contains(engine::LogLevel::Error, "\"language/English\", item 0"));
}

TEST_F(LocalizationTest, TheShippedFilesHoldTheSameKeysInAllSevenLanguages) {
    std::set<std::string> englishKeys;
    for (const std::string& language : KESLocalizationSystem::Languages()) {
        const auto text = engine::Resources::ReadFile(content / "language" / (language + ".json"));
        ASSERT_TRUE(text) << language;
        KESLocalizationSystem::KESLocalLanguage file;
        ASSERT_TRUE(KESLocalizationSystem::Parse(*text, language, file)) << language;
        std::set<std::string> keys;
        for (const auto& item : file.items) {
            // A repeated key would hide its second translation, since lookup takes the first.
            EXPECT_TRUE(keys.insert(item.key).second) << language << ": " << item.key << " twice";
            EXPECT_FALSE(item.translated.empty()) << language << ": " << item.key;
        }
        // English has to come first in Languages(): a language visited before it would be compared
        // with an empty set and fail.
        if (language == "English") englishKeys = keys;
        EXPECT_EQ(keys, englishKeys) << language;
    }
    // Files that were all empty would agree with each other; this keeps the comparison from
    // passing on nothing.
    EXPECT_GE(englishKeys.size(), 10u);
}

TEST_F(LocalizationTest, ALabelWithTextLocalizationShowsItsText) {
    testing_support::WriteFile(dir / "content/language/Vietnam.json", R"({"items": [{"key": "Play", "translated": "Chơi"}]})");
    ASSERT_TRUE(engine::Application::Init({dir / "data", dir / "content", "vi_VN"}));
    // Must come before Instantiate, which looks up component types such as KESTextLocalization by
    // name.
    RegisterFrameworkComponents();
    engine::Scene scene;
    const json tree = {{"name", "L"}, {"components", {{{"type", "Label"}, {"text", "Play"}}, {{"type", "KESTextLocalization"}}}}};
    engine::GameObject* o = engine::Templates::Instantiate(scene, tree, "label");
    ASSERT_NE(o, nullptr);
    // No step is run in between: the label's own text has served as the key and been replaced by
    // the time Instantiate returns.
    EXPECT_EQ(o->GetComponent<engine::ui::Label>()->text, "Chơi");
}

class Counter : public KESSingletonMB<Counter> {
public:
    int count = 0;
};

TEST(KESSingletonMB, FindsOrMakesTheOneInstance) {
    engine::Scene scene;
    Counter& made = Counter::Instance(scene);
    made.count = 3;
    EXPECT_EQ(&Counter::Instance(scene), &made);
    Counter& newer = scene.CreateObject("Newer").AddComponent<Counter>();
    EXPECT_EQ(&Counter::Instance(scene), &newer);  // the most recent one wins
    // From the flush on, `newer` refers to a dead component and must not be used; Instance has to
    // drop it too and not return a stale pointer.
    scene.Destroy(&newer.Object());
    scene.FlushDestroyed();
    EXPECT_EQ(&Counter::Instance(scene), &made);  // found again in the scene
}

// A sideways pager of two pages, each with a list that scrolls up and down.
json Pager(bool withOuter) {
    // Makes a RectTransform component and copies the given fields over it.
    auto rect = [](json extra) {
        json r = {{"type", "RectTransform"}};
        for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = *it;
        return r;
    };
    // Forty items of height 100 make about 4000 units in a view 500 high, so the drags below never
    // reach the end of the list. The name is also part of the content path, so the two must match.
    auto list = [&](const char* name) {
        json items = json::array();
        for (int i = 0; i < 40; ++i)
            items.push_back({{"name", "I" + std::to_string(i)},
                             {"components", {rect({{"size", {0, 100}}}), {{"type", "Image"}}}}});
        return json{{"name", name},
                    {"components", {rect({{"stretch", true}}), {{"type", "RectMask"}}, {{"type", "Image"}},
                                    {{"type", "KESInnerScrollRect"}, {"content", std::string("Pager/Pages/") + name + "/Content"}}}},
                    {"children", {{{"name", "Content"},
                                   {"components", {rect({{"anchorMin", {0, 0}}, {"anchorMax", {1, 0}}, {"pivot", {0.5, 0}}}),
                                                   {{"type", "LayoutGroup"}}}},
                                   {"children", items}}}}};
    };
    // Each page takes the width of the pager, 600, which is why the second page lies at offset
    // 600.
    json pages = {{"name", "Pages"},
                  {"components", {rect({{"anchorMin", {0, 0}}, {"anchorMax", {0, 1}}, {"pivot", {0, 0.5}}}),
                                  {{"type", "LayoutGroup"}, {"horizontal", true}, {"childFillsParentWidth", true}}}},
                  {"children", {list("Page0"), list("Page1")}}};
    json viewport = {{"name", "Pager"},
                     {"components", {rect({{"anchor", {0, 0}}, {"size", {600, 500}}, {"anchoredPosition", {100, 100}}}),
                                     {{"type", "RectMask"}}, {{"type", "Image"}}}},
                     {"children", {pages}}};
    // Without this component the tree is the same, but no outer view exists to take a sideways
    // drag.
    if (withOuter)
        viewport["components"].push_back(
            {{"type", "ScrollRect"}, {"content", "Pager/Pages"}, {"horizontal", true}, {"vertical", false}, {"pageSnap", true}});
    return {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}}, {"children", {viewport}}};
}

class PagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFrameworkComponents();
        engine::Input::Reset();
        engine::Log::Clear();
        scene.SetInputHook([] { engine::Input::BeginFrame(); });
    }
    void TearDown() override { engine::Input::Reset(); }
    // Presses, moves in six equal parts with a step after each, and releases where the last move
    // ended. For a drag of (-60, -240) each part is (-10, -40). The 60 steps after release give
    // coasting and page snapping time to finish before offsets are read.
    void Drag(engine::Vector2 from, engine::Vector2 by) {
        engine::Input::PointerDown(from);
        driver.Step();
        for (int i = 1; i <= 6; ++i) {
            engine::Input::PointerMove(from + by * (float(i) / 6.0f));
            driver.Step();
        }
        engine::Input::PointerUp(from + by);
        driver.Step(60);
    }
    // Declared before the driver, which is built from a reference to it; members are destroyed in
    // reverse, so the scene also outlives the driver.
    engine::Scene scene;
    engine::FixedStepDriver driver{scene};
};

TEST_F(PagerTest, SidewaysPagesTheOuterViewUpAndDownScrollsTheInnerTieIsUpAndDown) {
    engine::GameObject* root = engine::Templates::Instantiate(scene, Pager(true), "pager");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0);
    driver.Step();
    auto* outer = root->FindChild("Pager")->GetComponent<engine::ui::ScrollRect>();
    auto* inner = root->FindChild("Pager/Pages/Page0")->GetComponent<KESInnerScrollRect>();
    ASSERT_TRUE(outer && inner);
    // The template names only the inner list's content, so the list has found the outer view by
    // itself.
    EXPECT_EQ(inner->outerScroll.Get(), outer);
    Drag({500, 300}, {-60, -240});  // mostly up: the list scrolls, the pager stays
    EXPECT_GE(inner->ScrollOffset().y, 220.0f);  // and it coasts on
    EXPECT_EQ(outer->ScrollOffset().x, 0.0f);
    EXPECT_FALSE(inner->sendToOuter);
    // The list keeps its position between drags, so the tie is judged by movement from here.
    const float listAt = inner->ScrollOffset().y;
    Drag({500, 300}, {-120, -120});  // a tie counts as up and down
    EXPECT_GT(inner->ScrollOffset().y, listAt);
    EXPECT_EQ(outer->ScrollOffset().x, 0.0f);
    const float before = inner->ScrollOffset().y;
    Drag({600, 300}, {-400, 90});  // mostly sideways: the next page, the list untouched
    // The drag covers 400 of the page's 600 units, and snapping carries it the rest of the way to
    // exactly 600.
    EXPECT_EQ(outer->CurrentPage(), 1);
    EXPECT_FLOAT_EQ(outer->ScrollOffset().x, 600.0f);
    EXPECT_FLOAT_EQ(inner->ScrollOffset().y, before);
    // The flag must not outlast a sideways drag, or it would carry over into the next one.
    EXPECT_FALSE(inner->sendToOuter);
}

TEST_F(PagerTest, WithoutAnOuterViewItIsAPlainScrollView) {
    engine::GameObject* root = engine::Templates::Instantiate(scene, Pager(false), "plain");
    ASSERT_NE(root, nullptr);
    driver.Step();
    auto* inner = root->FindChild("Pager/Pages/Page0")->GetComponent<KESInnerScrollRect>();
    EXPECT_FALSE(inner->outerScroll);
    const float x = inner->ScrollOffset().x;
    Drag({500, 300}, {-300, -100});  // sideways, but nothing else to take it
    // The upward 100 of the drag still scrolls the list, although the sideways part is three times
    // as large.
    EXPECT_GE(inner->ScrollOffset().y, 90.0f);
    EXPECT_EQ(inner->ScrollOffset().x, x);  // it scrolls up and down only
}

}  // namespace
