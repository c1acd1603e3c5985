/*
 * Checks a settings store against real files in temporary folders: what carries over from one
 * store object to the next, what becomes of files that cannot be read, and when saves happen.
 * Values are set on one store, reach the disk through Flush, the end of the store's life or the
 * end of a frame, and are then read by a second store opened on the same path. The log, the hook
 * before the rename and the current store are shared by the whole process. Tests therefore clear
 * the log before counting warnings, and set the hook and the current store back to null before the
 * locals they point to are gone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "support/TempDir.h"

using engine::Settings;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;
namespace fs = std::filesystem;

namespace {
// Every line logged since the last Clear, for failure messages.
std::string Logged() {
    // Callers stream this after an assertion, and gtest evaluates the streamed part only when the
    // assertion fails, so a passing test never builds the text.
    std::string all;
    for (const auto& entry : engine::Log::Entries()) all += std::string(ToString(entry.level)) + ": " + entry.text + "\n";
    return all;
}

// Counts the saves that reach the rename while it lives.
struct SaveCounter {
    int saves = 0;
    // The hook captures this object's address, so it has to be cleared before the counter dies.
    // The destructor sets null rather than an earlier hook, so two counters cannot be nested.
    SaveCounter() { Settings::hookBeforeRename = [this] { ++saves; }; }
    ~SaveCounter() { Settings::hookBeforeRename = nullptr; }
};
}  // namespace

TEST(Settings, ValuesSurviveARestartOfTheStore) {
    TempDir dir;
    {
        // No Flush is called in this block: the values must be on disk by the time the store is
        // destroyed at its end.
        Settings s(dir / "prefs.json");
        s.SetInt("UnlockLevel3", 2);
        s.SetFloat("volume", 0.25f);
        // The quote and the newline both need escaping in JSON, so this value fails to come back
        // if either direction skips it.
        s.SetString("name", "w\"orm\n");
        s.SetInt("gone", 1);
        s.DeleteKey("gone");
    }
    Settings again(dir / "prefs.json");
    EXPECT_EQ(again.GetInt("UnlockLevel3"), 2);
    EXPECT_FLOAT_EQ(again.GetFloat("volume"), 0.25f);
    EXPECT_EQ(again.GetString("name"), "w\"orm\n");
    EXPECT_FALSE(again.HasKey("gone"));
    // An absent key answers the caller's fallback, here 7.
    EXPECT_EQ(again.GetInt("missing", 7), 7);
    // A key read as another type answers the fallback instead of a converted value.
    EXPECT_EQ(again.GetInt("name", -1), -1);
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.tmp"));
}

TEST(Settings, AProcessKilledBeforeTheRenameLeavesThePreviousFileIntact) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    {
        Settings s(file);
        s.SetInt("FirstPlay", 1);
    }
    const std::string before = ReadFile(file);

    // The child gets its own copy of the process, so the hook it installs never reaches the parent
    // or later tests.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // _exit runs no destructors, so neither the store nor the temporary folder object does
        // anything more in the child, and the disk stays as it was just before the rename.
        Settings::hookBeforeRename = [] { _exit(0); };  // dies with the new text written aside
        Settings s(file);
        s.SetInt("FirstPlay", 99);
        s.Flush();
        _exit(3);  // not reached when the hook runs
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // Status 0 can only come from the hook. If Flush returned without reaching it, the child would
    // exit with 3 and the checks below would prove nothing.
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the write never reached the rename";

    EXPECT_EQ(ReadFile(file), before);
    Settings after(file);
    EXPECT_EQ(after.GetInt("FirstPlay"), 1);
}

TEST(Settings, AnUnreadableFileStartsEmptyAndIsKeptAside) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    // Four ways to be unreadable: text that is not JSON, JSON that is not an object, an entry that
    // is not an object, and an int entry that holds text.
    for (const char* bad : {"{not json", "[1,2]", R"({"k": 5})", R"({"k": {"type": "int", "value": "x"}})"}) {
        SCOPED_TRACE(bad);
        // This removes the folder itself along with the last round's .corrupt file, so each round
        // sets aside its own bad text under a free name.
        std::filesystem::remove_all(dir.Path());
        WriteFile(file, bad);
        engine::Log::Clear();
        Settings s(file);
        EXPECT_FALSE(s.HasKey("k"));
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "unreadable"));
        EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt"), bad);
        s.SetInt("k", 1);  // a new file; the bad one is never overwritten
        s.Flush();
        EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt"), bad);
        // The first store is still alive here, so a fresh one finds 1 only if Flush really wrote
        // it.
        EXPECT_EQ(Settings(file).GetInt("k"), 1);
    }
}

TEST(Settings, CurrentStoreFallsBackToMemoryAndCanBeInstalled) {
    TempDir dir;
    Settings store(dir / "p.json");
    // The current store is a plain pointer to a local, so it must be reset before that local goes
    // out of scope.
    Settings::SetCurrent(&store);
    Settings::Current().SetInt("x", 4);
    EXPECT_EQ(store.GetInt("x"), 4);
    Settings::SetCurrent(nullptr);
    // With no store installed, Current still answers with a usable one. It has no file and does
    // not see the 4 written to the other store.
    EXPECT_EQ(Settings::Current().GetInt("x", -1), -1);
    EXPECT_TRUE(Settings::Current().File().empty());
}

TEST(Settings, AFileThatHoldsNoSettingsIsSetAsideWithTheReason) {
    // Each case puts something at the settings path and names the text the warning must hold. The
    // oversized file is valid JSON of MaxFileBytes + 2 bytes, so only the size can rule it out. In
    // the broken text the third line is " oops}", whose column 2 is the o. A pipe with no writer
    // would block a plain open for reading, and /dev/zero never ends, so neither may be read like
    // a normal file.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    } cases[] = {
        {"a link to itself", [](const fs::path& f) { fs::create_symlink(f.filename(), f); },
         "Too many levels of symbolic links"},
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "x"); }, "not a regular file"},
        {"a link to a device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "not a regular file"},
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "not a regular file"},
        {"over the size limit", [](const fs::path& f) { WriteFile(f, "{" + std::string(Settings::MaxFileBytes, ' ') + "}"); },
         "it is larger than the limit of 1 MiB"},
        {"not JSON", [](const fs::path& f) { WriteFile(f, "{\n \"k\": {\"type\": \"int\", \"value\": 1},\n oops}"); },
         "line 3, column 2"},
        {"a number past any float", [](const fs::path& f) { WriteFile(f, R"({"k": {"type": "float", "value": 1e400}})"); },
         "number overflow"},
        {"an array", [](const fs::path& f) { WriteFile(f, "[1, 2]"); }, "it holds an array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "settings.json";
        c.make(file);
        // symlink_status looks at the link and not its target. Comparing the kind afterwards shows
        // that the link itself was moved aside, and it also works for the link that leads to
        // itself.
        const fs::file_type kind = fs::symlink_status(file).type();
        engine::Log::Clear();
        Settings s(file);
        // Once the bad item has been moved away its path is free, so the store goes on saving
        // there.
        EXPECT_TRUE(s.KeptOnDisk());
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "is unreadable (")) << Logged();
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, c.reason)) << Logged();
        EXPECT_EQ(fs::symlink_status(dir / "settings.json.corrupt").type(), kind);
        s.SetInt("FirstPlay", 1);
        ASSERT_TRUE(s.Flush()) << Logged();
        EXPECT_EQ(fs::symlink_status(dir / "settings.json.corrupt").type(), kind);
        EXPECT_EQ(Settings(file).GetInt("FirstPlay"), 1);
    }
}

TEST(Settings, AFolderThatCannotBeSearchedKeepsTheStoreInMemoryWithOneWarning) {
    TempDir dir;
    WriteFile(dir / "plain", "a file, not a folder");
    // The link's target is its own name in the same folder, so resolving any path through it
    // fails.
    fs::create_symlink("loop", dir / "loop");
    std::vector<std::pair<fs::path, const char*>> cases = {
        {dir / "plain" / "settings.json", "Not a directory"},
        {dir / "loop" / "settings.json", "Too many levels of symbolic links"},
    };
    if (::geteuid() != 0) {  // permissions bind everyone but the superuser
        fs::create_directories(dir / "locked");
        fs::permissions(dir / "locked", fs::perms::none);
        cases.push_back({dir / "locked" / "settings.json", "Permission denied"});
    }
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file);
        engine::Log::Clear();
        Settings s(file);
        EXPECT_FALSE(s.KeptOnDisk());
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 1) << Logged();
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, reason)) << Logged();
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "kept in memory only")) << Logged();
        s.SetInt("FirstPlay", 1);
        // A store held in memory has no file to fail on, so Flush reports success, and the checks
        // below make sure that neither it nor SetInt logs a second time.
        EXPECT_TRUE(s.Flush());
        EXPECT_EQ(s.GetInt("FirstPlay"), 1);
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 1) << Logged();
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0) << Logged();
    }
    if (fs::exists(dir / "locked")) fs::permissions(dir / "locked", fs::perms::owner_all);  // so that it can be removed
}

TEST(Settings, AnUnreadableFileThatCannotBeSetAsideIsNeverWrittenOver) {
    TempDir dir;
    // Its name has room for ".tmp" but not for ".corrupt": the rename aside fails.
    const fs::path file = dir / std::string(250, 's');
    // File names are commonly limited to 255 bytes: 250 + 4 for ".tmp" is 254 and fits, while 250
    // + 8 for ".corrupt" is 258 and does not.
    WriteFile(file, "{not json");
    engine::Log::Clear();
    Settings s(file);
    // Saving would replace the only copy of the old text, so the store gives up the disk and keeps
    // its values in memory.
    EXPECT_FALSE(s.KeptOnDisk());
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 1) << Logged();
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "could not be set aside")) << Logged();
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "File name too long")) << Logged();
    s.SetInt("FirstPlay", 1);
    s.SetInt("UnlockLevel0", 1);
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(s.GetInt("UnlockLevel0"), 1);
    EXPECT_EQ(ReadFile(file), "{not json");
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 1) << Logged();
}

TEST(Settings, EveryGoodEntryIsKeptAndOnlyTheBadOnesAreDroppedByName) {
    // Each pair is the JSON of one entry and the reason logged for dropping it. All of them parse,
    // so the fault stays with the entry: 1e300 fits a double but not a float, whose largest value
    // is about 3.4e38, and 3000000000 is above the int limit of 2147483647.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "float", "value": 1e300})", "the float 1e+300 is out of range"},
        {R"({"type": "double", "value": 1.5})", "its type \"double\" is none of int, float and string"},
        {R"({"type": "int", "value": 3000000000})", "the int 3000000000 is out of range"},
        {R"({"type": "int", "value": -3000000000})", "the int -3000000000 is out of range"},
        {R"({"type": "int", "value": 1.5})", "an int entry holds 1.5"},
        {R"({"type": "string", "value": 3})", "a string entry holds 3"},
        {R"({"type": "int"})", "it has no \"value\""},
        {R"({"value": 1})", "it has no \"type\" text"},
        {R"(7)", "it is a number, not an object with a \"type\" and a \"value\""},
    };
    for (const auto& [entry, reason] : cases) {
        SCOPED_TRACE(entry);
        TempDir dir;
        const fs::path file = dir / "settings.json";
        // The bad entry comes first and two good ones follow, which gives the "1 dropped, 2 kept"
        // in the warning and shows that reading goes on past the bad one.
        const std::string text = std::string(R"({"Volume": )") + entry +
                                 R"(, "UnlockLevel7": {"type": "int", "value": 1}, "Name": {"type": "string", "value": "w"}})";
        WriteFile(file, text);
        engine::Log::Clear();
        {
            Settings s(file);
            EXPECT_TRUE(s.KeptOnDisk());
            EXPECT_EQ(s.GetInt("UnlockLevel7"), 1);
            EXPECT_EQ(s.GetString("Name"), "w");
            EXPECT_FALSE(s.HasKey("Volume"));
            EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning,
                                              std::string("1 unreadable entry dropped, 2 kept: \"Volume\" (") + reason + ")"))
                << Logged();
            // The whole original text is kept aside, so the dropped value can still be recovered
            // by hand.
            EXPECT_EQ(ReadFile(dir / "settings.json.corrupt"), text);
        }
        // The next start finds only what can be read back.
        engine::Log::Clear();
        // Nothing was set or flushed above, so a start without warnings means the store itself
        // rewrote the file with just the entries it kept.
        Settings again(file);
        EXPECT_EQ(again.GetInt("UnlockLevel7"), 1);
        EXPECT_EQ(again.GetString("Name"), "w");
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 0) << Logged();
    }
}

TEST(Settings, NothingIsStoredThatCannotBeReadBack) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    // The edges of the float range, a value with no exact binary form and a negative zero: each
    // needs enough digits, or its sign, in the text to come back unchanged.
    const float kept[] = {FLT_MAX, -FLT_MAX, FLT_MIN, std::numeric_limits<float>::denorm_min(), 0.1f, -0.0f};
    {
        Settings s(file);
        s.SetFloat("Volume", 0.5f);
        s.SetString("Name", "old");
        engine::Log::Clear();
        // Refused, each with a warning, leaving what was there.
        s.SetFloat("Volume", std::numeric_limits<float>::infinity());
        s.SetFloat("Volume", -std::numeric_limits<float>::infinity());
        s.SetFloat("Volume", std::nanf(""));
        s.SetString("Name", "w\xff" "orm");
        s.SetString("Name", "\xc3");            // cut short
        s.SetString("Name", "\xed\xa0\x80");    // a surrogate
        s.SetString("Name", "\xc0\xaf");        // an overlong slash
        s.SetInt("Bad\xfe", 1);
        // Three floats, four strings and one key were refused, which makes 8.
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 8) << Logged();
        // The offset counts from 0: in the first refused name, w is byte 0 and the bad byte is
        // byte 1.
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "\"Name\" is not UTF-8 (byte 1)")) << Logged();
        EXPECT_FLOAT_EQ(s.GetFloat("Volume"), 0.5f);
        EXPECT_EQ(s.GetString("Name"), "old");
        s.SetString("Name", "S\xc3\xa2u \xf0\x9f\x90\x9b");  // UTF-8 text of every length
        for (std::size_t i = 0; i < std::size(kept); ++i) s.SetFloat("F" + std::to_string(i), kept[i]);
        EXPECT_TRUE(s.Flush()) << Logged();
    }
    engine::Log::Clear();
    Settings again(file);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 0) << Logged();
    EXPECT_FALSE(again.HasKey("Bad\xfe"));
    EXPECT_EQ(again.GetString("Name"), "S\xc3\xa2u \xf0\x9f\x90\x9b");
    EXPECT_FLOAT_EQ(again.GetFloat("Volume"), 0.5f);
    for (std::size_t i = 0; i < std::size(kept); ++i) {
        SCOPED_TRACE(i);
        // The fallback 7 is none of the stored values, so a lost key cannot pass for a kept one.
        const float back = again.GetFloat("F" + std::to_string(i), 7.0f);
        EXPECT_EQ(back, kept[i]);
        // -0.0f equals 0.0f under ==, so the sign has to be compared separately.
        EXPECT_EQ(std::signbit(back), std::signbit(kept[i]));
    }
}

namespace {
// Writes `count` keys in every Update and checks that each reads back at once.
class Writer : public engine::Component {
public:
    int count = 0;
    // Raised before the writes, so the first step stores 1, and a value found on disk tells which
    // frame saved it.
    int frame = 0;
    void Update() override {
        ++frame;
        for (int i = 0; i < count; ++i) {
            Settings::Current().SetInt("UnlockLevel" + std::to_string(i), frame);
            // Reads must see a write that is still pending, since the save comes only after
            // Update.
            EXPECT_EQ(Settings::Current().GetInt("UnlockLevel" + std::to_string(i)), frame);
        }
    }
};
}  // namespace

TEST(Settings, TheWritesOfAFrameReachTheDiskInOneSaveAtItsEnd) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    // Declared before the store and so destroyed after it, which keeps the hook valid while the
    // store shuts down.
    SaveCounter counter;
    Settings store(file);
    Settings::SetCurrent(&store);
    {
        engine::Scene scene;
        engine::FixedStepDriver driver(scene);
        Writer& writer = scene.CreateObject("Writer").AddComponent<Writer>();
        writer.count = 100;
        driver.Step();
        EXPECT_EQ(counter.saves, 1);
        EXPECT_FALSE(store.HasPendingWrites());
        // Key 99 is the last of the 100 written, so the single save came after the whole Update.
        EXPECT_EQ(Settings(file).GetInt("UnlockLevel99"), 1);
        driver.Step(2);
        // Two more frames give one save each, 1 + 2 = 3, and the writer's frame number is then 3
        // as well.
        EXPECT_EQ(counter.saves, 3);
        EXPECT_EQ(Settings(file).GetInt("UnlockLevel0"), 3);

        writer.count = 0;  // a frame that writes nothing saves nothing
        driver.Step();
        EXPECT_EQ(counter.saves, 3);

        // Between frames a write waits for the next save; pause and quit save at once.
        const std::pair<const char*, std::function<void()>> notices[] = {
            {"pause", [&] { scene.SendApplicationPause(true); }},
            {"resume", [&] { scene.SendApplicationPause(false); }},
            {"quit", [&] { scene.SendApplicationQuit(); }},
        };
        for (const auto& [name, notice] : notices) {
            SCOPED_TRACE(name);
            store.SetString("Last", name);
            EXPECT_TRUE(store.HasPendingWrites());
            // Each round writes a different word, so the file still holds the previous one, or no
            // key in the first round, until the notice arrives.
            EXPECT_NE(Settings(file).GetString("Last"), name);
            const int before = counter.saves;
            notice();
            EXPECT_EQ(counter.saves, before + 1);
            EXPECT_EQ(Settings(file).GetString("Last"), name);
        }
    }
    // A deletion counts as a pending write too. The scene is gone by now, so no frame end will
    // save it and the explicit Flush has to.
    store.DeleteKey("Last");
    Settings::SetCurrent(nullptr);
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(Settings(file).HasKey("Last"));
}

TEST(Settings, ASaveNeverWritesThroughALinkPlantedAsItsTemporaryFile) {
    TempDir dir;
    WriteFile(dir / "victim", "keep");
    fs::create_symlink(dir / "victim", dir / "settings.json.tmp");
    {
        Settings s(dir / "settings.json");
        s.SetInt("FirstPlay", 1);
        ASSERT_TRUE(s.Flush()) << Logged();
    }
    // Opening the temporary name through the link would have replaced this text.
    EXPECT_EQ(ReadFile(dir / "victim"), "keep");
    // Had the link itself been renamed into place, the settings path would now lead to the other
    // file.
    EXPECT_FALSE(fs::is_symlink(dir / "settings.json"));
    // Of the nine access bits only 0600 may be set: the owner reads and writes, and nobody else
    // has access.
    EXPECT_EQ(fs::status(dir / "settings.json").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Settings(dir / "settings.json").GetInt("FirstPlay"), 1);
}

// What the browser build relies on to copy the data folder: one word after
// each save, with the new file already in its place.
TEST(Settings, EachSaveThatReachesTheFileIsToldOnceTheFileIsInPlace) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    Settings store(file);
    std::vector<int> seen;  // the value on disk at each word
    // Opening the file afresh records what is on disk at that moment, with -1 if the key is not
    // there yet. That second store has no callback of its own, so this does not recurse. The
    // vector is destroyed before the store, so nothing may be left pending at the end of the test.
    store.onSaved = [&] { seen.push_back(Settings(file).GetInt("UnlockLevel1", -1)); };
    store.SetInt("UnlockLevel1", 1);
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(store.Flush());  // nothing pending: no save, no word
    store.SetInt("UnlockLevel1", 2);
    store.SetInt("UnlockLevel2", 1);
    EXPECT_TRUE(store.Flush());
    // Two writes followed by one Flush give one word, so three Flush calls leave two entries: 1
    // from the first and 2 from the third.
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));

    int told = 0;
    Settings memory;  // a store that is never on disk has nothing to keep
    memory.onSaved = [&] { ++told; };
    memory.SetInt("UnlockLevel1", 1);
    EXPECT_TRUE(memory.Flush());
    EXPECT_EQ(told, 0);
}
