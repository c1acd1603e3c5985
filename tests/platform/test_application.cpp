/*
 * Checks what the application takes from its surroundings (data folder, device identifier,
 * language, addresses to open), how resources are read as JSON, and how queued work gets back to
 * the main thread. Application, Log, Input-like settings and the MainThreadQueue are shared by all
 * tests, so a test calls Init with its own folder and clears the log or drains the queue before it
 * looks. An asynchronous load runs on the ThreadPool, but its answer waits in the MainThreadQueue
 * until RunPending. A pool without workers sends the work itself through that queue.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Threads.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

using engine::Application;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {
// Restores an environment variable when the test ends.
struct EnvGuard {
    std::string name;
    // Empty means the variable was not set, which differs from being set to an empty string; the
    // destructor then unsets it again.
    std::optional<std::string> old;
    // A null value removes the variable for the length of the test.
    EnvGuard(const char* n, const char* value) : name(n) {
        if (const char* v = std::getenv(n)) old = v;
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~EnvGuard() {
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};
}  // namespace

TEST(Application, DataFolderComesFromTheOverrideThenXdgThenHome) {
    EnvGuard home("HOME", "/home/player");
    {
        EnvGuard dir("WRIGGLE_DATA_DIR", nullptr);
        EnvGuard xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(Application::DefaultDataFolder(), "/home/player/.local/share/wriggle");
        // A second guard on the same variable is fine: guards are destroyed in reverse order, so
        // this one puts back the unset state before the first restores the original.
        EnvGuard xdg2("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(Application::DefaultDataFolder(), "/xdg/wriggle");
        EnvGuard dir2("WRIGGLE_DATA_DIR", "/elsewhere");
        // The override is used as it stands, while the XDG and home folders get "wriggle" added to
        // them.
        EXPECT_EQ(Application::DefaultDataFolder(), "/elsewhere");
    }
}

TEST(Application, DeviceIdentifierIsMadeOnceAndKept) {
    TempDir dir;
    ASSERT_TRUE(Application::Init({dir.Path(), {}, "en_US.UTF-8"}));
    const std::string id = Application::DeviceId();
    // 36 characters is the length of a UUID written with its hyphens.
    EXPECT_EQ(id.size(), 36u);
    // A second Init on the same folder must find the identifier again, while another folder gets a
    // new one: it belongs to the data folder, not to the machine or the process.
    ASSERT_TRUE(Application::Init({dir.Path(), {}, "en"}));
    EXPECT_EQ(Application::DeviceId(), id);
    TempDir other;
    ASSERT_TRUE(Application::Init({other.Path(), {}, "en"}));
    EXPECT_NE(Application::DeviceId(), id);
}

TEST(Application, TheDeviceIdentifierIsNeverWrittenThroughALink) {
    TempDir dir;
    WriteFile(dir / "victim", "x\n");  // too short to be an identifier, so a new one is made
    std::filesystem::create_symlink(dir / "victim", dir / "device-id");
    ASSERT_TRUE(Application::Init({dir.Path(), {}, "en"}));
    // The target keeps its text and the link itself is replaced by a plain file, so the new
    // identifier was not written through the link.
    EXPECT_EQ(testing_support::ReadFile(dir / "victim"), "x\n");
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "device-id"));
    EXPECT_EQ(testing_support::ReadFile(dir / "device-id"), Application::DeviceId() + "\n");
    // Only the owner may read and write the file. The mask drops the special bits, leaving the
    // ordinary permissions to compare.
    EXPECT_EQ(std::filesystem::status(dir / "device-id").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // A write that fails is told, and the game still starts with an identifier for the run.
    TempDir other;
    // A folder with something in it stands at the temporary name, so the identifier's file cannot
    // be created there.
    WriteFile(other / "device-id.tmp" / "in-the-way", "");
    engine::Log::Clear();
    ASSERT_TRUE(Application::Init({other.Path(), {}, "en"}));
    EXPECT_EQ(Application::DeviceId().size(), 36u);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "could not keep the device identifier (cannot create"));
}

TEST(Application, WithoutHomeTheDataFolderIsNeverASharedTemporaryOne) {
    EnvGuard home("HOME", nullptr);
    EnvGuard dir("WRIGGLE_DATA_DIR", nullptr);
    EnvGuard xdg("XDG_DATA_HOME", nullptr);
    TempDir temp;
    // Points the temporary folder at one the test owns, so that whatever is made there is removed
    // with it.
    EnvGuard tmpdir("TMPDIR", temp.Path().c_str());
    const std::filesystem::path folder = Application::DefaultDataFolder();
    ASSERT_FALSE(folder.empty());
    // A fixed name in the temporary folder could be taken beforehand by another user, so it must
    // not be used.
    EXPECT_NE(folder, temp / "wriggle");
    // The result depends on the account that runs the test, so both outcomes are accepted and each
    // is checked by its own rule.
    if (folder.parent_path() == temp.Path()) {  // an account without a home: a private folder for the run
        EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
    } else {
        EXPECT_EQ(folder.filename(), "wriggle");
        EXPECT_EQ(folder.parent_path().filename(), "share");
    }
}

TEST(Application, PrivateFoldersAreFreshAndTheUsersAlone) {
    TempDir temp;
    EnvGuard tmpdir("TMPDIR", temp.Path().c_str());
    std::filesystem::create_symlink("/", temp / "wriggle-level");  // a name planted by someone else
    // The same name is asked for twice and must give two folders. Each gets an ending of its own
    // after "wriggle-level-", so the planted link is never used.
    const auto a = Application::MakePrivateFolder("wriggle-level");
    const auto b = Application::MakePrivateFolder("wriggle-level");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    for (const auto& folder : {a, b}) {
        EXPECT_EQ(folder.parent_path(), temp.Path());
        EXPECT_EQ(folder.filename().string().rfind("wriggle-level-", 0), 0u) << folder;
        // symlink_status does not follow links. With status, a link to a folder would pass as a
        // folder too.
        EXPECT_EQ(std::filesystem::symlink_status(folder).type(), std::filesystem::file_type::directory);
        EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
        EXPECT_TRUE(std::filesystem::is_empty(folder));
    }
}

TEST(Application, DeviceLanguageIsNamedFromTheLocale) {
    // The encoding after the dot and the modifier after the @ are ignored, and both _ and -
    // separate the parts. Chinese is told apart by region or script: TW and Hant are traditional,
    // CN and Hans simplified, and a bare zh stays "Chinese". "C" and the empty locale give
    // English.
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "English"}, {"vi_VN", "Vietnamese"}, {"fr", "French"}, {"Vietnamese", "Vietnamese"},
        {"C", "English"},           {"", "English"},          {"de_DE@euro", "German"},
        {"zh_TW.UTF-8", "ChineseTraditional"}, {"zh-Hant-HK", "ChineseTraditional"}, {"zh_CN", "ChineseSimplified"},
        {"zh-Hans", "ChineseSimplified"},      {"zh", "Chinese"},                   {"ja_JP", "Japanese"},
    };
    for (auto [locale, name] : cases) EXPECT_EQ(Application::LanguageFromLocale(locale), name) << locale;
}

TEST(Application, ALanguageTheGameDoesNotKnowIsAWarningNamingTheOnesItKnows) {
    TempDir dir;
    const struct {
        const char* language;
        // An unknown language plays in English, and Init still succeeds.
        const char* plays;
        bool warned;
    } cases[] = {
        {"klingon", "English", true}, {"xx_YY", "English", true}, {"vi", "Vietnamese", false},
        {"Vietnamese", "Vietnamese", false}, {"de_DE.UTF-8", "German", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        engine::Log::Clear();
        ASSERT_TRUE(Application::Init({dir.Path(), {}, c.language}));
        EXPECT_EQ(Application::DeviceLanguage(), c.plays);
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), c.warned ? 1 : 0);
        // Compared with c.warned, so the message must be there for the unknown languages and
        // absent for the known ones.
        EXPECT_EQ(engine::Log::Contains(engine::LogLevel::Warning,
                                        std::string("\"") + c.language +
                                            "\" is not a language the game knows (Chinese, English, Japanese, "
                                            "Korean, Portuguese, Spanish, Vietnamese)"),
                  c.warned);
    }
    // Content without language files: every language the game can name.
    engine::Log::Clear();
    ASSERT_TRUE(Application::Init({dir.Path(), dir / "no-content", "klingon"}));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "(English, Vietnamese, French, German"));
}

TEST(Application, ADataFolderThatIsAFileIsAnErrorSayingSo) {
    TempDir dir;
    WriteFile(dir / "file", "x");
    engine::Log::Clear();
    // Unlike an unknown language, this makes Init itself fail.
    EXPECT_FALSE(Application::Init({dir / "file", {}, "en"}));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error,
                                      "the data folder " + (dir / "file").string() + " is a file, not a folder"));
}

TEST(Application, OnlyWebAndStoreAddressesAreOpened) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/page?id=com.wriggle.game", true},
        {"http://example.org", true},
        {"market://details?id=com.wriggle.game", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/;rm -rf ~\n", false},
        {"", false},
    };
    TempDir dir;
    ASSERT_TRUE(Application::Init({dir.Path(), {}, "en"}));
    for (auto [url, ok] : cases) EXPECT_EQ(Application::OpenURL(url), ok) << url;
    // Only the three accepted addresses are recorded; the refused ones leave no entry.
    EXPECT_EQ(Application::OpenedUrls().size(), 3u);
}

TEST(Resources, MalformedJsonNamesTheResourceAndThePosition) {
    TempDir dir;
    // In the third line two spaces, "b", the colon and a space fill columns 1 to 7, so the stray
    // bracket is at column 8.
    WriteFile(dir / "content/Data/Broken.json", "{\n  \"a\": 1,\n  \"b\": ]\n}\n");
    WriteFile(dir / "content/Data/Good.json", R"({"a": [1, 2]})");
    ASSERT_TRUE(Application::Init({dir / "data", dir / "content", "en"}));
    engine::Log::Clear();
    nlohmann::json doc;
    EXPECT_FALSE(engine::Resources::LoadJson("Data/Broken", doc));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "\"Data/Broken\" is not valid JSON at line 3, column 8"))
        << (engine::Log::Entries().empty() ? "" : engine::Log::Entries().back().text);
    EXPECT_FALSE(engine::Resources::LoadJson("Data/Missing", doc));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "missing resource \"Data/Missing\""));
    // A name that climbs out of the content folder with ".." does not load.
    EXPECT_FALSE(engine::Resources::LoadJson("../data/device-id", doc));
    ASSERT_TRUE(engine::Resources::LoadJson("Data/Good", doc));
    EXPECT_EQ(doc["a"][1], 2);
}

TEST(Resources, EveryJsonProblemIsAnErrorWithItsPositionNeverAnException) {
    // The position is that of the first character at fault. In [-1e309] it is the minus sign at
    // column 2. In the text with two objects the first takes eight characters and a space follows,
    // so the second brace is at column 10.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        // Numbers too large for a double: out of range while parsing, not a syntax error.
        {"{\"HintInfos\": [{\"InputList\": [1e400]}]}", "at line 1, column 31: number overflow parsing '1e400'"},
        {"{\"MapMatrixInfoList\": [\n  {\"x\": 3e999}]}", "at line 2, column 9: number overflow parsing '3e999'"},
        {"[-1e309]", "at line 1, column 2: number overflow parsing '-1e309'"},
        {"{\"a\": 1} {\"b\": 2}", "at line 1, column 10: syntax error"},
        {"", "at line 1, column 1: syntax error"},
        {"\"\xff\"", "at line 1, column 2: syntax error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine::Log::Clear();
        // Starts as 5, so the null checked below shows that a failed parse clears the document and
        // does not leave the old value in it.
        nlohmann::json doc = 5;
        EXPECT_FALSE(engine::Resources::ParseJson(c.text, "Data/Fixture", doc));
        EXPECT_TRUE(doc.is_null());
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error,
                                          std::string("\"Data/Fixture\" is not valid JSON ") + c.message))
            << (engine::Log::Entries().empty() ? "" : engine::Log::Entries().back().text);
    }
}

TEST(Resources, AContentFileOverTheLimitIsAnErrorNamingIt) {
    TempDir dir;
    WriteFile(dir / "content/Data/Big.json", "[0]");
    // Grows the file to one byte over the limit. The expected error speaks of the size, not the
    // syntax, although the padding is not JSON either.
    std::filesystem::resize_file(dir / "content/Data/Big.json", engine::Resources::kMaxContentBytes + 1);
    ASSERT_TRUE(Application::Init({dir / "data", dir / "content", "en"}));
    engine::Log::Clear();
    nlohmann::json doc;
    EXPECT_FALSE(engine::Resources::LoadJson("Data/Big", doc));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "cannot read \"Data/Big\""));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "is larger than the limit of 16 MiB"));
    // The same limit holds for plain text, which is named with its extension and reports failure
    // as an empty optional.
    EXPECT_FALSE(engine::Resources::LoadText("Data/Big.json").has_value());
}

TEST(Resources, AsynchronousLoadCompletesOnTheMainThreadForAnOwnerThatStillExists) {
    TempDir dir;
    WriteFile(dir / "content/Data/Good.json", R"({"a": 3})");
    ASSERT_TRUE(Application::Init({dir / "data", dir / "content", "en"}));
    engine::Scene scene;
    engine::Component& owner = scene.CreateObject("Loader").AddComponent<engine::Component>();
    engine::Component& gone = scene.CreateObject("Gone").AddComponent<engine::Component>();
    const auto mainThread = std::this_thread::get_id();
    int calls = 0;
    int value = 0;
    bool failed = false;
    bool goneHeard = false;
    engine::Resources::LoadJsonAsync("Data/Good", &owner, [&](const nlohmann::json* doc) {
        ++calls;
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        if (doc) value = (*doc)["a"];
    });
    // A missing resource must still be answered, with a null document, or its owner would wait for
    // ever.
    engine::Resources::LoadJsonAsync("Data/Nope", &owner, [&](const nlohmann::json* doc) { failed = doc == nullptr; });
    engine::Resources::LoadJsonAsync("Data/Good", &gone, [&](const nlohmann::json*) { goneHeard = true; });
    scene.Destroy(&gone.Object());
    // Carries out the destruction now, while the load for this component is still unanswered.
    ASSERT_TRUE(scene.FlushDestroyed());
    // First the workers finish, then RunPending delivers. Without this wait the queue might still
    // be empty when it is run, and the counts below would depend on timing.
    engine::ThreadPool::Shared().WaitIdle();
    EXPECT_EQ(calls, 0) << "completion must wait for the main thread";
    engine::MainThreadQueue::RunPending();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(goneHeard) << "a destroyed component never hears of its load";

    engine::Log::Clear();
    // With no owner there is nobody whose lifetime could guard the callback; the call logs its
    // warning at once, before the queue is run.
    engine::Resources::LoadJsonAsync("Data/Good", nullptr, [&](const nlohmann::json*) { goneHeard = true; });
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "has no component to answer"));
}

TEST(ThreadPool, RunsEverySubmittedPieceOfWorkAndDrainsOnDestruction) {
    // Atomic because three workers add to it at the same time.
    std::atomic<int> sum{0};
    {
        engine::ThreadPool pool(3);
        // i is captured by value, since the loop has moved on by the time the work runs. The
        // pool's destructor must finish all that is queued: 1 + 2 + ... + 100 = 100 * 101 / 2 =
        // 5050.
        for (int i = 1; i <= 100; ++i) pool.Submit([&sum, i] { sum += i; });
    }
    EXPECT_EQ(sum.load(), 5050);
}

TEST(Application, DeviceLanguageComesFromTheOptionThenTheLocaleThenTheSystem) {
    TempDir dir;
    struct Case {
        const char *option, *all, *messages, *lang, *system, *expected;
    };
    // From row to row the first source is taken away and the next one must win: option, LC_ALL,
    // LC_MESSAGES, LANG, system locale. A null leaves the variable unset. "C", "POSIX" and
    // "C.UTF-8" are set but name no language, so they are passed over. With nothing left the
    // answer is English.
    const Case cases[] = {
        {"ko", "ja_JP", "es_ES", "pt_BR", "vi", "Korean"},
        {"", "ja_JP", "es_ES", "pt_BR", "vi", "Japanese"},
        {"", nullptr, "es_ES", "pt_BR", "vi", "Spanish"},
        {"", nullptr, nullptr, "pt_BR", "vi", "Portuguese"},
        {"", "C", "POSIX", "C.UTF-8", "vi_VN", "Vietnamese"},  // no language in them: the system's
        {"", nullptr, nullptr, nullptr, "", "English"},
    };
    for (const Case& c : cases) {
        // The guards last for one turn of the loop, so a row never sees the variables of the row
        // before.
        EnvGuard all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
        Application::SetSystemLocale(c.system);
        ASSERT_TRUE(Application::Init({dir.Path(), {}, c.option}));
        EXPECT_EQ(Application::DeviceLanguage(), c.expected) << c.expected;
    }
    // The system locale and the language outlive the test, so both are put back for the tests that
    // follow.
    Application::SetSystemLocale({});
    Application::Init({dir.Path(), {}, "en"});
}

// Without threads (a browser build), the work runs on the main thread, in the
// frame loop's turn through MainThreadQueue, in the order it was submitted.
TEST(ThreadPool, WithoutWorkersRunsTheWorkOnTheMainThreadInOrder) {
    // Clears what earlier tests may have left in the shared queue, so the count of 3 below is this
    // test's own.
    engine::MainThreadQueue::RunPending();
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> order;
    bool elsewhere = false;
    engine::ThreadPool pool(0);
    EXPECT_EQ(pool.Workers(), 0u);
    for (int i = 1; i <= 3; ++i)
        pool.Submit([&, i] {
            order.push_back(i);
            elsewhere |= std::this_thread::get_id() != main;
        });
    EXPECT_TRUE(order.empty()) << "nothing runs before the main thread's turn";
    EXPECT_EQ(engine::MainThreadQueue::RunPending(), 3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    pool.Submit([&] { order.push_back(4); });
    // With no worker to wait for, WaitIdle has to run the queued work itself, here on the main
    // thread.
    pool.WaitIdle();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(elsewhere);
}

// The frame's slice of time for that work: each call runs at least one piece,
// stops once its time is spent, and leaves the rest, in order and ahead of
// anything posted meanwhile, to the next call.
TEST(ThreadPool, WithoutWorkersTheWorkRunsInSlicesOfTheFramesTime) {
    engine::MainThreadQueue::RunPending();
    std::vector<int> order;
    auto busy = [](double seconds) {
        // Spins on the steady clock, so the piece really uses up its time and a change of the
        // system time cannot disturb it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
        }
    };
    engine::ThreadPool pool(0);
    for (int i = 1; i <= 6; ++i)
        pool.Submit([&, i] {
            // Each piece takes 3 ms and the slice is 5 ms: after one piece 2 ms are left, so a
            // second starts, and after it the time is spent. A slow machine may stop after the
            // first, so the test only asks for at least 1 and fewer than 6.
            busy(0.003);
            order.push_back(i);
            // Posted while pieces 2 to 6 are still waiting. It must come after them, as the
            // expected order shows with 100 at the end.
            if (i == 1) engine::MainThreadQueue::Post([&] { order.push_back(100); });
        });
    const int first = engine::MainThreadQueue::RunPending(0.005);
    EXPECT_GE(first, 1);
    EXPECT_LT(first, 6) << "the slice's time was spent: the rest waits";
    EXPECT_EQ(engine::MainThreadQueue::RunPending(0.0), 1) << "a slice with no time left still runs one piece";
    // Of the six pieces, first ran in the first slice and 1 in the second; the posted 100 adds 1.
    // With first = 2 that is 6 - 2 - 1 + 1 = 4.
    EXPECT_EQ(engine::MainThreadQueue::Pending(), size_t(6 - first - 1 + 1));
    engine::MainThreadQueue::RunPending();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 100}));
    EXPECT_EQ(engine::MainThreadQueue::Pending(), 0u);
}
