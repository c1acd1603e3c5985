// The SDK's start-up, its stop and continue, device information, player
// parameters and background actions.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SdkRun.h"
#include "platform/FrameDriver.h"
#include "platform/Scene.h"
#include "platform/Threads.h"
#include "sdk/core/CoreLogger.h"
#include "sdk/core/TAction.h"
#include "sdk/core/TTime.h"
#include "support/TempDir.h"

using sdk_testing::SdkRun;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {
// Runs the SDK's start-up and the parts around it: ordered steps, saving on stop, first dates and
// session counts, remembered A/B values, log lines and background actions. Started brings up a
// scene, a frame driver and TesselMain, and a test then moves time on by stepping frames. What
// must last past one run goes through TData to the data file, which some tests read back directly
// to see what was really written.
std::filesystem::path StoreFile(const TempDir& dir) { return dir / "data" / "Sdk" / "Data.txt"; }

// Shared by the WaitingStep types, since TesselMain and not the test creates the steps. A test
// that uses them must reset both first.
std::vector<std::string> g_trace;
int g_made = 0;

// A step that takes `Frames` frames and writes down when it begins and ends.
template <int Frames>
class WaitingStep : public ITInit {
public:
    WaitingStep() { ++g_made; }
    engine::Routine Init() override {
        g_trace.push_back("begin " + std::to_string(Frames));
        for (int i = 0; i < Frames; ++i) co_await engine::NextFrame{};
        g_trace.push_back("end " + std::to_string(Frames));
    }
};

// Derives from ITMainInit alone, which is enough to register but makes the start-up fail.
class NotAService : public ITMainInit {};

struct Started {
    engine::Scene scene;
    engine::FixedStepDriver driver{scene};
    int completions = 0;
    // The handler is added before Init so that no completion can be missed. It holds this, so a
    // Started must stay in place while the start-up runs.
    Started() {
        TesselMain::OnInitComplete.Add([this](const void*, const TEventArgs&) { ++completions; });
        TesselMain::Init(scene);
    }
};
}  // namespace

TEST(TesselMain, StartsOnceRunningItsStepsInRegistrationOrderOneAfterTheOther) {
    TempDir dir;
    SdkRun run(dir.Path());
    g_trace.clear();
    g_made = 0;
    TesselMain::RegisterPlain<WaitingStep<3>>("WaitingStep3");
    TesselMain::RegisterPlain<WaitingStep<1>>("WaitingStep1");
    TesselMain::RegisterPlain<WaitingStep<3>>("WaitingStep3 again");  // already listed: ignored
    Started s;
    EXPECT_EQ(TesselMain::InitState, ExecState::Processing);
    ASSERT_TRUE(s.driver.StepUntil([] { return TesselMain::InitComplete(); }, 1.0));
    // Were the steps run side by side, begin 1 would come before end 3.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"begin 3", "end 3", "begin 1", "end 1"}));
    EXPECT_EQ(s.completions, 1);
    ASSERT_EQ(TesselMain::Essentials.size(), 1u);
    EXPECT_EQ(TesselMain::Essentials[0], &TData::Instance());

    TesselMain::Init(s.scene);  // a second start-up hook does nothing
    s.driver.Step(5);
    // Two and not three: the repeat was recognised by its type, although its name differed.
    EXPECT_EQ(g_made, 2);
    EXPECT_EQ(s.completions, 1);
    EXPECT_EQ(s.scene.Find("Tessel"), &TesselMain::Instance()->Object());
    EXPECT_TRUE(TesselMain::Instance()->Object().KeptOnSceneChange());
    EXPECT_EQ(TesselMain::MainThreadId, std::this_thread::get_id());
}

TEST(TesselMain, ATypeThatIsNeitherServiceNorStepFailsTheStartUpWhichMayStartAgain) {
    TempDir dir;
    SdkRun run(dir.Path());
    TesselMain::RegisterPlain<NotAService>("NotAService");
    Started s;
    s.driver.Step(3);
    EXPECT_EQ(TesselMain::InitState, ExecState::Failed);
    EXPECT_EQ(s.completions, 0);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Failed to created instance of type: NotAService"));
    EXPECT_TRUE(ExecStates::CanStart(TesselMain::InitState));
    EXPECT_FALSE(ExecStates::CanStart(ExecState::Processing));
    EXPECT_FALSE(ExecStates::CanStart(ExecState::Succeed));
}

TEST(TesselMain, StoppingTwiceSavesOnceAndContinuingThenStoppingSavesAgain) {
    TempDir dir;
    SdkRun run(dir.Path());
    Started s;
    ASSERT_TRUE(s.driver.StepUntil([] { return TesselMain::InitComplete(); }, 1.0));
    int stops = 0, continues = 0;
    TesselMain* main = TesselMain::Instance();
    main->OnGameStop.Add([&](const void*, const TEventArgs&) { ++stops; });
    main->OnGameContinue.Add([&](const void*, const TEventArgs&) { ++continues; });
    // Reads the file afresh on each call, so it shows what is on disk and not what is in memory.
    auto stored = [&] { return nlohmann::json::parse(ReadFile(StoreFile(dir))); };

    TData::Instance().Save("a", 1);
    // The pause is the first stop and writes 1. The lost focus that follows finds the game already
    // stopped, so the 2 stays in memory until the game has continued and loses focus again. The
    // quit is the third stop and writes 3.
    s.scene.SendApplicationPause(true);
    EXPECT_EQ(stored().value("a", ""), "1");
    TData::Instance().Save("a", 2);
    s.scene.SendApplicationFocus(false);  // still stopped: nothing written
    EXPECT_EQ(stored().value("a", ""), "1");
    EXPECT_EQ(stops, 1);

    s.scene.SendApplicationPause(false);
    EXPECT_EQ(continues, 1);
    s.scene.SendApplicationFocus(false);
    EXPECT_EQ(stored().value("a", ""), "2");
    s.scene.SendApplicationFocus(true);
    TData::Instance().Save("a", 3);
    s.scene.SendApplicationQuit();
    EXPECT_EQ(stored().value("a", ""), "3");
    EXPECT_EQ(stops, 3);
    EXPECT_EQ(continues, 2);
    EXPECT_FALSE(TesselMain::ApplicationRunning);
}

TEST(TDeviceInfo, FirstDatesAreMadeOnTheFirstStartAndSessionsCountRuns) {
    TempDir dir;
    std::string firstDate;
    long long created = 0;
    {
        SdkRun run(dir.Path());
        const TDeviceInfo& info = TDeviceInfo::Get();
        firstDate = info.FirstLogInDateTime;
        created = info.FirstLogInMillis;
        // Stored as JSON texts, so the date has quotes and the number of milliseconds has none.
        EXPECT_EQ(TData::Instance().GetText("FIRST_DATE"), "\"" + firstDate + "\"");
        EXPECT_EQ(TData::Instance().GetText("CREATE_DATE"), std::to_string(created));
        EXPECT_EQ(firstDate.size(), 19u) << firstDate;
        EXPECT_NEAR(double(created), double(TTime::CurrentTimeMillis()), 60000.0);
        EXPECT_EQ(info.GameId, "com.wriggle.game");
        EXPECT_EQ(info.Platform, "android");
        EXPECT_EQ(info.SdkCoreVersion, "2.2.4");
        EXPECT_EQ(info.DeviceId, engine::Application::DeviceId());
        EXPECT_EQ(PlayerParams::SessionId(), 1);
        // A second call in the same run must not count another session.
        EXPECT_EQ(PlayerParams::SessionId(), 1);
        EXPECT_EQ(PlayerParams::InterstitialAdCount(), 0);
        EXPECT_EQ(TData::Instance().GetText(PlayerParams::InterstitialAdCountKey), "0");
        EXPECT_EQ(PlayerParams::AccountID(), info.DeviceId);
        // Writes the dates and the session count to the file, where the next run looks for them.
        TData::Instance().SaveData();
    }
    for (int session = 2; session <= 3; ++session) {
        SdkRun run(dir.Path());
        EXPECT_EQ(TDeviceInfo::Get().FirstLogInDateTime, firstDate);
        EXPECT_EQ(TDeviceInfo::Get().FirstLogInMillis, created);
        EXPECT_EQ(PlayerParams::SessionId(), session);
        EXPECT_EQ(PlayerParams::SessionId(), session);
        TData::Instance().SaveData();
    }
}

TEST(PlayerParams, AbTestingValuesAreRememberedOnceKnown) {
    TempDir dir;
    SdkRun run(dir.Path());
    std::optional<std::string> running;
    std::vector<std::pair<std::string, std::string>> configs;
    // The sources capture the locals by reference, so changing running or configs later changes
    // what they return. They are cleared at the end because PlayerParams would otherwise keep
    // functions that refer to dead locals.
    PlayerParams::RunningAbTestingSource = [&] { return running; };
    PlayerParams::TestingConfigsSource = [&] { return configs; };
    // An empty answer is not remembered, otherwise test-7 could not appear below. Once a real
    // value is known it stays, even when the source moves to test-8 and the list is emptied.
    EXPECT_EQ(PlayerParams::AbTestingVariable(), "");
    EXPECT_EQ(PlayerParams::AbTestingValue(), "");
    running = "test-7";
    configs = {{"speed", "2"}, {"color", "red"}};
    EXPECT_EQ(PlayerParams::AbTestingVariable(), "test-7");
    EXPECT_EQ(PlayerParams::AbTestingValue(), "speed:2_color:red");
    running = "test-8";
    configs.clear();
    EXPECT_EQ(PlayerParams::AbTestingVariable(), "test-7");
    EXPECT_EQ(PlayerParams::AbTestingValue(), "speed:2_color:red");
    PlayerParams::RunningAbTestingSource = nullptr;
    PlayerParams::TestingConfigsSource = nullptr;
}

TEST(TAction, QueuedActionsRunOnWorkersAndMainThreadActionsInTheNextFrame) {
    TempDir dir;
    SdkRun run(dir.Path());
    Started s;
    s.driver.Step();
    std::atomic<bool> onWorker{false};
    std::thread::id mainRanOn;
    std::atomic<uint64_t> mainRanFrame{0};
    auto work = std::make_shared<UnitAction>([&] {
        onWorker = std::this_thread::get_id() != TesselMain::MainThreadId;
        MainThreadAction::RunOnMainThread([&] {
            mainRanOn = std::this_thread::get_id();
            mainRanFrame = s.scene.GetTime().FrameCount();
        });
    });
    TAction::Schedule(work);
    // The exception must not escape the worker; it is kept as the action's failure, together with
    // its text.
    auto failing = std::make_shared<UnitAction>([] { throw std::runtime_error("no network"); });
    TAction::Schedule(failing);
    ASSERT_TRUE(sdk_testing::StepUntilReal(s.driver, [&] { return mainRanFrame != 0 && failing->Done(); }));
    EXPECT_TRUE(onWorker);
    EXPECT_EQ(mainRanOn, std::this_thread::get_id());
    EXPECT_TRUE(work->Done());
    EXPECT_FALSE(work->Failed());
    EXPECT_TRUE(failing->Failed());
    EXPECT_EQ(failing->Error(), "no network");

    bool atOnce = false;  // on the main thread it runs at once
    MainThreadAction::RunOnMainThread([&] { atOnce = true; });
    EXPECT_TRUE(atOnce);
}

TEST(CoreLogger, TintsItsLinesAndLogsEveryWrappedError) {
    engine::Log::Clear();
    CoreLogger::Info("started");
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "<color=#ecbd77> started </color>"));
    try {
        try {
            throw std::runtime_error("inner cause");
        } catch (...) {
            // Wraps the inner error inside the outer one. The outer what() gives only its own
            // text, so the logger has to follow the chain to log both.
            std::throw_with_nested(std::runtime_error("outer"));
        }
    } catch (const std::exception& e) {
        CoreLogger::Error(e);
    }
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "outer"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "inner cause"));
}

namespace {
// Runs only once it has been offered `Wait` times.
class Gated : public TAction {
public:
    explicit Gated(int wait) : _wait(wait) {}
    // The count is compared before it grows: with a wait of 2 the offers see 0, 1 and 2, so the
    // third is accepted. Asking changes the state, hence the mutable counter.
    bool CanRun() const override { return _offers++ >= _wait; }
    std::atomic<int> runs{0};

protected:
    void Execute() override { ++runs; }

private:
    int _wait;
    mutable int _offers = 0;
};
}  // namespace

TEST(TAction, AnActionThatMayNotRunYetStaysQueuedInItsPlace) {
    TempDir dir;
    SdkRun run(dir.Path());
    auto first = std::make_shared<Gated>(2);
    auto second = std::make_shared<Gated>(0);
    TAction::Schedule(first);
    TAction::Schedule(second);
    // The first action refuses and the second runs, so one that must wait does not block those
    // behind it. The next pass runs none, and the third runs the first action.
    EXPECT_EQ(TAction::DrainQueue(), 1);
    EXPECT_EQ(TAction::QueuedCount(), 1u);
    EXPECT_EQ(TAction::DrainQueue(), 0);
    EXPECT_EQ(TAction::DrainQueue(), 1);
    EXPECT_EQ(TAction::QueuedCount(), 0u);
    // The actions run on the pool, so their counts are read only once it is idle.
    engine::ThreadPool::Shared().WaitIdle();
    EXPECT_EQ(first->runs, 1);
    EXPECT_EQ(second->runs, 1);
    EXPECT_TRUE(first->Done());
}
