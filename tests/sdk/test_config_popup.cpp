// Remote values, the version check and the update popup, through the SDK's
// whole start-up on a headless scene.
#include <gtest/gtest.h>

#include "ConfigRun.h"
#include "HttpsServer.h"
#include "platform/FrameDriver.h"
#include "platform/Scene.h"
#include "platform/sim/SimRemoteConfig.h"
#include "sdk/config/CorePopupForceUpdate.h"
#include "sdk/config/FireBaseInit.h"
#include "sdk/config/ForceUpdateConfig.h"
#include "sdk/config/TesselPopupForceUpdate.h"
#include "support/TempDir.h"

using sdk_testing::ConfigRun;
using sdk_testing::StepUntilReal;
using testing_support::TempDir;
using testing_support::WriteFile;

// Checks how remote values become an update popup: first the version comparison alone, then whole
// starts of the SDK, and last the fetch of the values with no popup involved. A start-up test
// makes a folder and a ConfigRun, then a Game, which writes the values, installs the remote config
// and starts the SDK. RunCheck steps frames until the version check has finished, and the popup is
// read only after that. The language and button tests publish a met minimum and a higher target,
// which gives the popup with a cancel button.
TEST(CorePopupForceUpdate, CompareVersion) {
    struct Case {
        const char* v1;
        const char* v2;
        int expected;
    };
    // Numbers are compared part by part, only over the parts both texts have: 1.2 equals 1.2.7,
    // and the empty last part of "1.0.3." is not reached. The first difference decides, so 2.x.0
    // is above 1.0.3 before its x is read, while 1.x.0 ties on the 1 and then loses on the x. An
    // empty part loses too, as does 2147483648, one more than a 32-bit int holds. Spaces and a
    // single plus sign are accepted.
    const Case cases[] = {
        {"1.0.4", "1.0.3", 1},   {"1.0.3", "1.0.3", 0},   {"1.1", "1.0.3", 1},    {"1.0", "1.0.3", 0},
        {"1.2", "1.2.7", 0},     {"", "1.0.3", -1},       {"1.x.0", "1.0.3", -1}, {"2.x.0", "1.0.3", 1},
        {"1.0.2", "1.0.3", -1},  {" 1 . +0 .4", "1.0.3", 1}, {"1..3", "1.0.3", -1}, {"-1", "0", -1},
        {"10", "9", 1},          {"2147483648", "1", -1}, {"1.+-2", "1.0", -1},   {"1.0.3.", "1.0.3", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CorePopupForceUpdate::CompareVersion(c.v1, c.v2), c.expected) << c.v1 << " against " << c.v2;
}

namespace {
// The game with its SDK started and remote values served from the data folder.
struct Game {
    engine::Scene scene;
    engine::FixedStepDriver driver{scene};
    std::unique_ptr<engine::sim::SimRemoteConfig> remote;
    int fetches = 0;

    // An empty text writes no file. The file, the remote service and the SDK come in this order
    // because the start-up fetches from the service that is current.
    explicit Game(const std::string& values) {
        if (!values.empty()) WriteFile(engine::sim::SimRemoteConfig::DefaultFile(), values);
        remote = std::make_unique<engine::sim::SimRemoteConfig>(engine::sim::SimRemoteConfigOptions{});
        engine::RemoteConfigService::SetCurrent(remote.get());
        StartTesselSdk(scene);
    }
    // Waits for the worker threads before the members go, since work begun by the start-up may
    // still be running.
    ~Game() { engine::ThreadPool::Shared().WaitIdle(); }
    // Runs until the check has compared the versions (and loaded any popup).
    bool RunCheck() {
        // Waits in three stages: for the check component to appear, for a fetch to complete, and
        // for the check's routine to end. A stage that does not finish makes the call return
        // false.
        bool attached = StepUntilReal(driver, [&] {
            if (auto* main = TesselMain::Instance(); main && main->Object().GetComponent<CorePopupForceUpdate>()) {
                // The handler is added in the same call that first sees the component, so a
                // completion in a later frame is not missed. It holds this, so the Game must
                // outlive the fetch.
                if (!fetches) FirebaseRemoteConfig::Instance().OnFetchComplete.push_back([this] { ++fetches; });
                return true;
            }
            return false;
        });
        if (!attached) return false;
        if (!StepUntilReal(driver, [&] { return fetches > 0; })) return false;
        // The check's routine loads the template on a worker and ends once the popup is up (or at once).
        CorePopupForceUpdate* check = TesselMain::Instance()->Object().GetComponent<CorePopupForceUpdate>();
        return StepUntilReal(driver, [&] { return !check->HasPendingRoutines(); });
    }
    TesselPopupForceUpdate* Popup() const { return scene.FindComponent<TesselPopupForceUpdate>(true); }
};

// The versions are pasted in unescaped, so they must not contain quotes or backslashes.
std::string Values(const std::string& minimum, const std::string& target) {
    return R"({"version": "3", "f_core_popupUpdate_minVersion_android": ")" + minimum +
           R"(", "f_core_popupUpdate_targetVersion_android": ")" + target + "\"}";
}
}  // namespace

TEST(CorePopupForceUpdate, ThePublishedVersionsDecideWhichPopupShows) {
    // The application is version 0.1.0 (the build's version).
    ASSERT_EQ(engine::Application::Version(), "0.1.0");
    enum Shown { None, Forced, Optional };
    struct Case {
        const char* minimum;
        const char* target;
        Shown shown;
    };
    // With 0.1.0 running, a minimum of 0.1.1 forces the update, while 0.1.0 is met and leaves the
    // target 0.2 to offer it. In the last row both are above, and the minimum wins. The minimum
    // 0.x.0 ties on 0 and its unreadable x then shows nothing, but 1.x.0 is already above at its
    // first part.
    const Case cases[] = {
        {"0.1.1", "", Forced},     {"0.1.0", "0.2", Optional}, {"0.1", "0.1", None},
        {"0.x.0", "", None},       {"1.x.0", "", Forced},      {"", "", None},
        {"0.2", "0.2", Forced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("minimum ") + c.minimum + ", target " + c.target);
        TempDir dir;
        ConfigRun run(dir.Path());
        // Built last and so destroyed first: its wait for the workers ends before the run and the
        // folder are taken down.
        Game game(Values(c.minimum, c.target));
        ASSERT_TRUE(game.RunCheck());
        EXPECT_EQ(FirebaseRemoteConfig::Instance().MinVersion(), c.minimum);
        EXPECT_TRUE(engine::Log::Contains("config version = 3"));
        TesselPopupForceUpdate* popup = game.Popup();
        if (c.shown == None) {
            EXPECT_EQ(popup, nullptr);
            continue;
        }
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->groupOk->ActiveSelf(), c.shown == Forced);
        EXPECT_EQ(popup->groupOkCancel->ActiveSelf(), c.shown == Optional);
    }
}

TEST(TesselPopupForceUpdate, TextsFollowTheDeviceLanguageAndTheTemplateKeepsItsOwnOtherwise) {
    struct Case {
        const char* locale;
        const char* title;  // the start of the title
        const char* update;
        const char* cancel;
    };
    const Case cases[] = {
        {"vi_VN.UTF-8", "Đã có phiên bản mới", "Cập nhật", "Để sau"},
        {"ja_JP.UTF-8", "Wriggle の新しいバージョン", "アップデート", "あとで"},
        {"en_GB.UTF-8", "A new version of Wriggle", "Update", "Later"},
        {"fr_FR.UTF-8", "A new version is available", "Update", "Later"},  // no entry: the template's texts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        TempDir dir;
        ConfigRun run(dir.Path(), {}, c.locale);
        Game game(Values("0.1.0", "0.2"));
        ASSERT_TRUE(game.RunCheck());
        TesselPopupForceUpdate* popup = game.Popup();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->textTitle && popup->textUpdate && popup->textUpdate1 && popup->textCancel);
        // rfind from position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(popup->textTitle->text.rfind(c.title, 0), 0u) << popup->textTitle->text;
        EXPECT_EQ(popup->textUpdate->text, c.update);
        EXPECT_EQ(popup->textUpdate1->text, c.update);
        EXPECT_EQ(popup->textCancel->text, c.cancel);
    }
}

TEST(TesselPopupForceUpdate, UpdateOpensTheStorePageAndCancelClosesThePopup) {
    TempDir dir;
    TesselSettings settings;
    settings.storeWebHost = "https://store.example.org/";
    ConfigRun run(dir.Path(), settings);
    Game game(Values("0.1.0", "0.2"));
    ASSERT_TRUE(game.RunCheck());
    TesselPopupForceUpdate* popup = game.Popup();
    ASSERT_NE(popup, nullptr);
    // The popup takes its address from this record. Changing it between presses shows that the
    // address is read at each press, not when the popup opens.
    auto record = TesselConfig::Instance<ForceUpdateConfig>();

    ASSERT_TRUE(popup->buttonUpdate && popup->buttonUpdate1 && popup->buttonCancel);
    popup->buttonUpdate->Invoke();  // a click on the Update button
    // An address emptied by an A/B value falls back to the market link.
    record->f_core_popupUpdate_url_store_android = "";
    popup->buttonUpdate1->Invoke();
    // Anything but a web or store address is refused.
    record->f_core_popupUpdate_url_store_android = "file:///etc/passwd";
    popup->ButtonUpdate();
    // Three presses but two addresses: the file address opened nothing and left only the warning
    // checked below.
    EXPECT_EQ(engine::Application::OpenedUrls(),
              (std::vector<std::string>{"https://store.example.org/store/apps/details?id=com.wriggle.game",
                                        "market://details?id=com.wriggle.game"}));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "file:///etc/passwd"));
    EXPECT_TRUE(popup->Object().ActiveInHierarchy()) << "the popup stays after Update";
    popup->buttonCancel->Invoke();
    EXPECT_FALSE(popup->Object().ActiveSelf());
}

TEST(CorePopupForceUpdate, AnAnswerThatEmptiesTheStoreAddressIsSetAgainWhenTheCheckAttaches) {
    sdk_testing::HttpsServer server;
    ASSERT_TRUE(server.Ok()) << server.Problem();
    server.SetAnswer({200, R"({"Configs": [{"Name": "f_core_popupUpdate_url_store_android", "Value": "", "AbTesting": false}]})"});
    TempDir dir;
    TesselSettings settings;
    settings.gatewayHost = server.Host();
    settings.caFile = server.CaFile().string();
    ConfigRun run(dir.Path(), settings);
    Game game(Values("0.2", ""));
    ASSERT_TRUE(game.RunCheck());
    // Shows that the gateway's answer was taken in; otherwise the address below could just be the
    // untouched one.
    EXPECT_EQ(TesselConfig::UpdateFromNet, ExecState::Succeed);
    ASSERT_NE(game.Popup(), nullptr);
    game.Popup()->ButtonUpdate();
    ASSERT_EQ(engine::Application::OpenedUrls().size(), 1u);
    // The web address and not the market link: the empty value was replaced before the press, when
    // the check attached.
    EXPECT_EQ(engine::Application::OpenedUrls()[0], "https://play.google.com/store/apps/details?id=com.wriggle.game");
}

TEST(FirebaseRemoteConfig, AFailedFetchCallsTheHandlerOnceWithFalseAndStillCompletes) {
    TempDir dir;
    ConfigRun run(dir.Path());
    WriteFile(engine::sim::SimRemoteConfig::DefaultFile(), R"({"f_core_popupUpdate_minVersion_android": )");
    engine::sim::SimRemoteConfig remote({});
    engine::RemoteConfigService::SetCurrent(&remote);
    std::vector<bool> results;
    int completions = 0;
    FirebaseRemoteConfig::Instance().OnFetchComplete.push_back([&] { ++completions; });
    FirebaseRemoteConfig::Instance().fetch([&](bool ok) { results.push_back(ok); });
    engine::Scene scene;
    engine::FixedStepDriver driver(scene);
    ASSERT_TRUE(StepUntilReal(driver, [&] { return completions > 0; }));
    // Gives a repeated handler or completion call three more frames to show up before the counts
    // are read.
    driver.Step(3);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(FirebaseRemoteConfig::Instance().MinVersion(), "");
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "line 1"));
}

TEST(SimRemoteConfig, ServesValuesFromAnHttpsAddressAndStartsAnalyticsOnceChecked) {
    sdk_testing::HttpsServer server;
    ASSERT_TRUE(server.Ok()) << server.Problem();
    server.SetAnswer({200, R"({"version": 4, "f_core_popupUpdate_targetVersion_android": "2.0", "flag": true})"});
    TempDir dir;
    ConfigRun run(dir.Path());
    engine::sim::SimRemoteConfigOptions options;
    options.url = "https://" + server.Host() + "/values";
    options.caFile = server.CaFile().string();
    engine::sim::SimRemoteConfig remote(options);
    engine::RemoteConfigService::SetCurrent(&remote);
    std::vector<bool> results;
    FirebaseRemoteConfig::Instance().fetch([&](bool ok) { results.push_back(ok); });
    engine::Scene scene;
    scene.CreateObject("FireBase").AddComponent<FireBaseInit>();
    scene.CreateObject("Second").AddComponent<FireBaseInit>();  // removes its own object
    engine::FixedStepDriver driver(scene);
    // The two conditions come from different work: the answer from fetch, the analytics from the
    // FireBaseInit component.
    ASSERT_TRUE(StepUntilReal(driver, [&] { return !results.empty() && remote.AnalyticsCollectionEnabled(); }));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(FirebaseRemoteConfig::Instance().ConfigVersion(), "4");
    EXPECT_EQ(FirebaseRemoteConfig::Instance().TargetVersion(), "2.0");
    EXPECT_EQ(remote.GetString("flag"), "true");
    EXPECT_EQ(remote.GetString("missing"), "");
    EXPECT_EQ(scene.Find("Second"), nullptr);
}
