// The A/B-testing exchange against a real HTTPS server on 127.0.0.1, and the
// records it fills.
#include <limits>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <limits>
#include <thread>

#include "ConfigRun.h"
#include "HttpsServer.h"
#include "platform/FrameDriver.h"
#include "platform/Scene.h"
#include "sdk/config/ForceUpdateConfig.h"
#include "sdk/config/SendConfig.h"
#include "sdk/config/TConfigInit.h"
#include "support/TempDir.h"

using nlohmann::json;
using sdk_testing::ConfigRun;
using sdk_testing::HttpsServer;
using sdk_testing::ServerAnswer;
using testing_support::TempDir;

namespace {
// Settings that send the exchange to the local test server. The certificate file is what makes the
// client accept that server: a case below clears it and the exchange then fails.
TesselSettings Through(const HttpsServer& server, double timeout = 100.0) {
    TesselSettings s;
    s.gatewayHost = server.Host();
    s.caFile = server.CaFile().string();
    s.requestTimeoutSeconds = timeout;
    return s;
}

// Runs the SDK's start-up (with the exchange) to its end and quits, which saves the store.
struct StartUp {
    // The driver is initialised from the scene, so the scene has to be declared first.
    engine::Scene scene;
    engine::FixedStepDriver driver{scene};
    int updates = 0;
    // Recorded inside the handler, because the thread can only be told while the handler runs.
    bool updateOnMainThread = false;
    StartUp() {
        // Added before Init so that no update can arrive unheard. The handler captures this
        // object, which therefore must stay in place while updates can be raised.
        TesselConfig::OnUpdateFromNet.Add([this](const void*, const TEventArgs&) {
            ++updates;
            updateOnMainThread = TesselMain::OnMainThread();
        });
        TesselMain::Init(scene);
    }
    // Steps the scene in real time until start-up reports its end, since the answer comes from a
    // real server and not from the simulated clock. It quits even when the wait ran out, and the
    // result tells the caller which of the two happened.
    bool Finish() {
        bool done = sdk_testing::StepUntilReal(driver, [] { return TesselMain::InitComplete(); });
        driver.Step(2);
        scene.SendApplicationQuit();
        return done;
    }
};

// A missing entry and an empty one both read as empty text here.
std::string StoredAnswer() { return TData::Instance().GetText(TesselConfig::Config).value_or(""); }

// A JSON value of arrays nested `depth` deep.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// One answer with four different entries: a tested text, an untested empty text, a tested bare
// number for a text field, and a name that no record has. The mix lets one exchange check
// conversion, clearing, and the skipping of unknown names.
const char* kTwoTested = R"({"RunningAbTesting": "popup-test-3", "Configs": [
    {"Name": "f_core_popupUpdate_targetVersion_android", "Value": "9.0", "AbTesting": true},
    {"Name": "f_core_popupUpdate_url_store_android", "Value": "", "AbTesting": false},
    {"Name": "f_core_popupUpdate_minVersion_android", "Value": 2, "AbTesting": true},
    {"Name": "no_such_field", "Value": "x", "AbTesting": false}]})";
}  // namespace

// Without a gateway host the exchange fails at once and the records keep their defaults. The
// request body is then built directly, to pin down what a new install would send.
TEST(SendConfig, AFreshOfflineInstallSendsZerosNullAndNoTestedValues) {
    TempDir dir;
    ConfigRun run(dir.Path());
    StartUp s;
    ASSERT_TRUE(s.Finish());
    EXPECT_EQ(TesselConfig::UpdateFromNet, ExecState::Failed) << "no gateway host: offline";
    EXPECT_TRUE(engine::Log::Contains("no gateway host is set"));
    EXPECT_EQ(TesselConfig::Instance<ForceUpdateConfig>()->f_core_popupUpdate_minVersion_android, "");
    EXPECT_EQ(s.updates, 0);

    SendConfig body;
    // Whole seconds by integer division, so the milliseconds are cut off and not rounded: 1999
    // gives 1.
    const long long created = TDeviceInfo::Get().FirstLogInMillis / 1000;
    // Compared as text rather than as parsed JSON, so the order of the keys counts as well, and so
    // does the difference between null for no running test and an empty list for no tested values.
    const std::string expected =
        R"({"NumberOfVideo":0,"Level":0,"CreatedDate":)" + std::to_string(created) +
        R"(,"RunningAbTesting":null,"Properties":[{"Name":"deviceName","Value":")" + TDeviceInfo::Get().DeviceName +
        R"("},{"Name":"numberOfVideos","Value":"0"},{"Name":"platform","Value":"android"},)"
        R"({"Name":"appversion","Value":")" + TDeviceInfo::Get().AppVersion +
        R"("},{"Name":"level","Value":"0"}],"AbTestingConfigs":[]})";
    EXPECT_EQ(body.ToJson(), expected);
}

// Two starts share one folder. The first receives an answer and saves it; the second must find it
// on disk, apply it before any reply, and report the tested values back.
TEST(TConfigInit, AnAnswerIsAppliedStoredAndItsTestedValuesGoIntoTheNextRequest) {
    HttpsServer server;
    ASSERT_TRUE(server.Ok()) << server.Problem();
    TempDir dir;
    {
        ConfigRun run(dir.Path(), Through(server));
        server.SetAnswer({200, kTwoTested});
        StartUp s;
        ASSERT_TRUE(s.Finish());
        EXPECT_EQ(TesselConfig::UpdateFromNet, ExecState::Succeed);
        auto record = TesselConfig::Instance<ForceUpdateConfig>();
        EXPECT_EQ(record->f_core_popupUpdate_targetVersion_android, "9.0");
        // The answer holds the bare number 2, and the field is text.
        EXPECT_EQ(record->f_core_popupUpdate_minVersion_android, "2") << "a number written into a text field";
        EXPECT_EQ(record->f_core_popupUpdate_url_store_android, "") << "the exchange empties the store address";
        EXPECT_EQ(s.updates, 1);
        EXPECT_TRUE(s.updateOnMainThread);
        EXPECT_EQ(PlayerParams::AbTestingVariable(), "popup-test-3");
        // Each tested entry is written as name, colon and value, and the entries are joined by an
        // underscore in the order of the answer. The untested store address does not appear.
        EXPECT_EQ(PlayerParams::AbTestingValue(), "f_core_popupUpdate_targetVersion_android:9.0_"
                                                  "f_core_popupUpdate_minVersion_android:2");

        ASSERT_EQ(server.Requests().size(), 1u);
        // The server keeps each request as JSON text with the body as a string inside it, so the
        // body needs a second parse.
        json request = json::parse(server.Requests()[0]);
        EXPECT_EQ(request["method"], "POST");
        EXPECT_EQ(request["path"], SendConfig::Path);
        EXPECT_EQ(request["headers"]["game-id"], "com.wriggle.game");
        EXPECT_EQ(request["headers"]["content-type"], "application/json");
        // This request was made before there was a stored answer, so it has no tested values to
        // report.
        EXPECT_EQ(json::parse(request["body"].get<std::string>())["AbTestingConfigs"], json::array());
        // Nothing that names the device goes to the log.
        for (const auto& entry : engine::Log::Entries())
            EXPECT_EQ(entry.text.find(engine::Application::DeviceId()), std::string::npos) << entry.text;
    }
    {
        // The next start: the stored answer is in force before the gateway
        // answers, and the request reports both tested values in order.
        ConfigRun run(dir.Path(), Through(server));
        // A failing reply, so that the values seen below can only come from the stored answer.
        server.SetAnswer({500, "down for maintenance"});
        // Called on its own before start-up, to look at the records while no request has been
        // made.
        TesselConfig::InitConfig();
        EXPECT_EQ(TesselConfig::Instance<ForceUpdateConfig>()->f_core_popupUpdate_targetVersion_android, "9.0");
        StartUp s;
        ASSERT_TRUE(s.Finish());
        // The server lives through both blocks and its list keeps growing, so the second start's
        // request is at index 1.
        ASSERT_EQ(server.Requests().size(), 2u);
        json body = json::parse(json::parse(server.Requests()[1])["body"].get<std::string>());
        EXPECT_EQ(body["RunningAbTesting"], "popup-test-3");
        // The values go back with their original JSON types: "9.0" as text and 2 as a number,
        // although the record holds both as text.
        EXPECT_EQ(body["AbTestingConfigs"], json::parse(R"([
            {"Name": "f_core_popupUpdate_targetVersion_android", "Value": "9.0"},
            {"Name": "f_core_popupUpdate_minVersion_android", "Value": 2}])"));
    }
}

// Each kind of failure must leave the stored answer, the records and the running test name as they
// were, raise no update, and log a warning. Only the exchange state changes.
TEST(TConfigInit, AFailedExchangeChangesNothingButItsState) {
    HttpsServer server;
    ASSERT_TRUE(server.Ok()) << server.Problem();
    // The last two members have defaults, so a case names them only when trust or timing is the
    // point.
    struct Case {
        const char* what;
        ServerAnswer answer;
        bool trustTheServer = true;
        double timeout = 100.0;
    };
    // Each case fails for one reason. 3E11111 is valid JSON grammar but far beyond the range of a
    // double. The certificate case serves a good answer, so trust alone can stop it. The last one
    // delays a good answer by 5 seconds against a limit of 1 second.
    const Case cases[] = {
        {"a 500 with a body", {500, R"({"Configs": []})"}},
        {"invalid JSON", {200, R"({"Configs": [)"}},
        {"a number too large for any type", {200, R"({"Configs": [{"Name": "x", "Value": 3E11111}]})"}},
        {"JSON that is not an answer", {200, R"({"Configs": {"Name": 1}})"}},
        {"a redirect to another host", {302, "", 0.0, "https://elsewhere.example/answer"}},
        {"a huge answer", {200, std::string(1024, ' '), 0.0, "", 1024}},
        {"a certificate nobody trusts", {200, kTwoTested}, false},
        {"no answer before the timeout", {200, kTwoTested, 5.0}, true, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that a store changed by one failure cannot hide or cause
        // another.
        TempDir dir;
        {
            // An earlier start left an answer.
            ConfigRun run(dir.Path());
            TData::Instance().SaveText(TesselConfig::Config,
                                       R"({"RunningAbTesting":"old","Configs":[{"Name":"f_core_popupUpdate_minVersion_android","Value":"1.5","AbTesting":true}]})");
            // Writes the old answer to disk before this run ends, because the next run reads the
            // store from the folder.
            TData::Instance().SaveData();
        }
        TesselSettings settings = Through(server, c.timeout);
        // Without the certificate file the client has no reason to accept the test server.
        if (!c.trustTheServer) settings.caFile.clear();
        ConfigRun run(dir.Path(), settings);
        // Read after the new run has opened the store and before the exchange, which makes it the
        // exact text that must survive.
        const std::string before = StoredAnswer();
        server.SetAnswer(c.answer);
        StartUp s;
        ASSERT_TRUE(s.Finish());
        EXPECT_EQ(TesselConfig::UpdateFromNet, ExecState::Failed);
        EXPECT_EQ(StoredAnswer(), before);
        EXPECT_EQ(s.updates, 0);
        // The record shows 1.5 from the old answer: a failure falls back on the stored values and
        // not on the defaults.
        EXPECT_EQ(TesselConfig::Instance<ForceUpdateConfig>()->f_core_popupUpdate_minVersion_android, "1.5");
        EXPECT_EQ(TesselConfig::RunningAbTesting(), "old");
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "A/B testing:"));
    }
}

// Quits while the server is holding back its reply and checks that the request ends early.
TEST(TConfigInit, QuittingDuringTheExchangeEndsItWithoutWaitingForTheTimeout) {
    HttpsServer server;
    ASSERT_TRUE(server.Ok()) << server.Problem();
    TempDir dir;
    ConfigRun run(dir.Path(), Through(server));
    // The reply is held for 60 seconds and the request may take 100, while the wait below allows
    // 30. An end within that wait can therefore come neither from the reply nor from the time
    // limit.
    server.SetAnswer({200, kTwoTested, 60.0});
    StartUp s;
    // Waits until the request has reached the server, so that quitting falls in the middle of the
    // exchange and not before it.
    ASSERT_TRUE(sdk_testing::StepUntilReal(s.driver, [&] { return !server.Requests().empty(); }));
    s.scene.SendApplicationQuit();
    // The request has 100 s; ending it must not take anything like that.
    EXPECT_TRUE(sdk_testing::StepUntilReal(s.driver, [] { return TesselConfig::UpdateFromNet == ExecState::Failed; },
                                           30.0))
        << "the request still waits for its answer";
    // An exchange that was cut off must leave nothing in the store.
    EXPECT_EQ(StoredAnswer(), "");
}

// The refusal depends on the scheme and comes before a connection is tried, as the error text
// shows. Allowing plain HTTP adds that one scheme and does not open the way to file addresses.
TEST(WebClient, PlainHttpIsRefusedUnlessAskedFor) {
    engine::WebRequest request;
    request.url = "http://127.0.0.1:9/";
    engine::WebResponse refused = engine::WebClient::Send(request);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "refused: only https addresses are requested");
    request.url = "file:///etc/hostname";
    request.allowPlainHttp = true;
    EXPECT_EQ(engine::WebClient::Send(request).error, "refused: only https addresses are requested");
}

TEST(WebClient, ATimeLimitTooLargeOrNotFiniteStillLetsTheRequestRun) {
    // Such a limit once became a negative curl timeout: every request failed on its argument.
    for (const double seconds : {1e300, std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()}) {
        // An infinite or huge limit does not fit the integer milliseconds of a timer, and NaN
        // compares false with every number, so a plain upper-limit check would let it through.
        engine::WebRequest request;
        request.url = "http://127.0.0.1:9/";
        request.allowPlainHttp = true;
        request.timeoutSeconds = seconds;
        const engine::WebResponse response = engine::WebClient::Send(request);
        EXPECT_FALSE(response.ok);
        // A connection error is the wanted result: it proves that the request got past its
        // arguments and was really tried. The test counts on nothing listening on that port.
        EXPECT_EQ(response.error, "Couldn't connect to server") << "with a limit of " << seconds << " s";
    }
}

// The keys of the answer are written in mixed case and still understood, but the name inside an
// entry must equal the field's name. The second entry, all in capitals, therefore leaves the
// target version empty.
TEST(ReceiveConfig, KeysMatchWhateverTheirCaseButFieldNamesMatchExactly) {
    TempDir dir;
    ConfigRun run(dir.Path());
    ReceiveConfig answer;
    std::string error;
    ASSERT_TRUE(ReceiveConfig::Parse(R"({"runningABtesting": "t1", "CONFIGS": [
        {"name": "f_core_popupUpdate_minVersion_android", "VALUE": "3.1", "abtesting": true},
        {"Name": "F_CORE_POPUPUPDATE_TARGETVERSION_ANDROID", "Value": "7"}]})",
                                     "answer", answer, error))
        << error;
    EXPECT_EQ(answer.RunningAbTesting, "t1");
    TesselConfig::InitConfig();
    TesselConfig::UpdateFromReceivedConfigObjList(answer.Configs);
    auto record = TesselConfig::Instance<ForceUpdateConfig>();
    EXPECT_EQ(record->f_core_popupUpdate_minVersion_android, "3.1");
    EXPECT_EQ(record->f_core_popupUpdate_targetVersion_android, "");
    ASSERT_TRUE(TesselConfig::TestingConfigs());
    // Only the entry marked as tested is kept, and one without the mark counts as untested. The
    // value is held as JSON text, so the string 3.1 keeps its quotation marks and can be sent back
    // with its type.
    EXPECT_EQ(*TesselConfig::TestingConfigs(), (std::vector<ConfigObject>{{"f_core_popupUpdate_minVersion_android", "\"3.1\""}}));

    // Writing the answer out and reading it again must lose nothing, because the stored form is
    // what the next start reads.
    ReceiveConfig back;
    ASSERT_TRUE(ReceiveConfig::Parse(answer.ToJson(), "stored", back, error));
    EXPECT_EQ(back.RunningAbTesting, answer.RunningAbTesting);
    EXPECT_EQ(back.Configs, answer.Configs);
}

TEST(ReceiveConfig, AnAnswerNestedDeeperThanSixtyFourLevelsIsRefusedBeforeItIsRead) {
    TempDir dir;
    ConfigRun run(dir.Path());
    // The answer's object, its list and the entry are three levels of the 64.
    for (const auto& [depth, read] : {std::pair{61, true}, std::pair{62, false}, std::pair{200000, false}}) {
        SCOPED_TRACE(depth);
        // The nested value sits inside three outer levels: 61 + 3 is 64 and is read, 62 + 3 is 65
        // and is refused. The depth of 200000 would exhaust the stack of a recursive reader, so it
        // passes only if the limit is checked first.
        const std::string text = R"({"Configs": [{"Name": "deep", "Value": )" + Nested(depth) + R"(, "AbTesting": true}]})";
        ReceiveConfig answer;
        std::string error;
        ASSERT_EQ(ReceiveConfig::Parse(text, "the gateway's answer", answer, error), read) << error;
        if (!read) {
            // The second argument of Parse opens the message, which lets a log line tell the
            // gateway's answer from the stored one.
            EXPECT_EQ(error, "the gateway's answer nests arrays and objects deeper than 64 levels");
            continue;
        }
        EXPECT_EQ(answer.Configs.at(0).Value, Nested(depth));
        ReceiveConfig back;
        // An answer at the limit must also survive being written and read again, or it could be
        // accepted once and refused at the next start.
        ASSERT_TRUE(ReceiveConfig::Parse(answer.ToJson(), "stored", back, error)) << error;
        EXPECT_EQ(back.Configs, answer.Configs);
    }
    // Brackets inside texts are no nesting.
    ReceiveConfig answer;
    std::string error;
    // A hundred brackets inside a quoted string are plain characters, so the check has to follow
    // the quotes and not just count brackets.
    EXPECT_TRUE(ReceiveConfig::Parse(R"({"Configs": [{"Name": "t", "Value": ")" + Nested(100) + R"("}]})", "answer",
                                     answer, error))
        << error;
}

TEST(SendConfig, TestedValuesGoAsTheirJsonOrNullWhenTheyAreNotJsonOrNestTooDeep) {
    TempDir dir;
    ConfigRun run(dir.Path());
    SendConfig body;
    // Three values held as text: valid JSON goes into the request as the list it describes, while
    // the too deep one and the one that is not JSON become null. Their names are still sent, so
    // one bad value does not spoil the whole body.
    body.AbTestingConfigs = {{"list", "[1, [\"two\"]]"}, {"deep", Nested(200000)}, {"bad", "not json"}};
    const json sent = json::parse(body.ToJson())["AbTestingConfigs"];
    EXPECT_EQ(sent, json::parse(R"([{"Name": "list", "Value": [1, ["two"]]}, {"Name": "deep", "Value": null},
                                    {"Name": "bad", "Value": null}])"));
}

namespace {
// A small record with one field of each type that the conversion test covers. It is not
// registered, which the last test relies on.
class Tuning : public TesselConfig {
public:
    std::string text = "keep";
    int count = -1;
    bool on = false;
    double speed = -1.0;
    // Pairs each name with the address of a member, and the pointer's type selects the conversion.
    // The addresses are valid only as long as this object lives.
    std::vector<Field> Fields() override { return {{"text", &text}, {"count", &count}, {"on", &on}, {"speed", &speed}}; }
};
}  // namespace

// Writes one JSON value into one field per case and checks both the returned flag and the field. A
// value that cannot be converted must return false and leave the field alone.
TEST(TesselConfig, ValuesAreConvertedToTheFieldsTypeOrSkipped) {
    const std::string deep = Nested(200000);  // written out as text, it took more stack than there was
    struct Case {
        const char* name;
        const char* value;
        const char* expected;  // the field afterwards as text; nullptr: skipped, unchanged
    };
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. 99999999999 is above the
    // largest 32-bit int, 2147483647, and is skipped instead of being cut. Quoted numbers may have
    // spaces around them and one sign, so "+2e3 " is 2000 but "+-5" is refused. An array goes into
    // a text field as compact JSON, unless it is nested too deep.
    const Case cases[] = {
        {"text", "\"word\"", "word"}, {"text", "12", "12"},           {"text", "true", "true"},
        {"text", "null", nullptr},     {"count", "\"42\"", "42"},      {"count", "\" -7 \"", "-7"},
        {"count", "2.5", "2"},         {"count", "3.5", "4"},           {"count", "\"4x\"", nullptr},
        {"count", "99999999999", nullptr}, {"count", "true", "1"},      {"count", "[1]", nullptr},
        {"on", "\"True\"", "true"},    {"on", "0", "false"},            {"on", "\"yes\"", nullptr},
        {"speed", "\"1.25\"", "1.25"}, {"speed", "\"fast\"", nullptr},
        {"count", "\"+-5\"", nullptr},  {"speed", "\" +-1.5\"", nullptr}, {"speed", "\"+2e3 \"", "2000.0"},
        {"text", "[[1], {\"a\": null}]", "[[1],{\"a\":null}]"}, {"text", deep.c_str(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.value);
        // A new object for each case, so an earlier write cannot pass for this one.
        Tuning t;
        auto text = [&]() -> std::string {
            const std::string n = c.name;
            if (n == "text") return t.text;
            if (n == "count") return std::to_string(t.count);
            if (n == "on") return t.on ? "true" : "false";
            // The JSON form gives short text such as 1.25 or 2000.0, where std::to_string would
            // print six decimals.
            return json(t.speed).dump();
        };
        // Start from the opposite of a written false, so that writing one shows.
        if (std::string(c.name) == "on") t.on = true;
        const std::string before = text();
        bool written = false;
        for (auto& f : t.Fields())
            if (std::string(f.name) == c.name) written = TesselConfig::WriteField(f.pointer, c.value);
        EXPECT_EQ(written, c.expected != nullptr);
        // For a skipped value the field is compared with its state before the call, which also
        // catches a write that was made and then reported as a failure.
        EXPECT_EQ(text(), c.expected ? c.expected : before);
    }
    // The JSON reader ends its input at a NUL byte, and so does the check of the nesting.
    Tuning t;
    // The length of 2 is needed to keep the NUL in the string. What follows it is nested far too
    // deep, and the write still succeeds with 7 because nothing after the NUL is looked at.
    EXPECT_TRUE(TesselConfig::WriteField(&t.count, std::string("7\0", 2) + deep));
    EXPECT_EQ(t.count, 7);
}

// Compares shared pointers to tell one shared record from separate ones. The received values go to
// registered records only, so a class that is not registered gets a new object per call and is
// never updated.
TEST(TesselConfig, EveryRegisteredClassHasOneInstanceAndOthersGetTheirOwn) {
    TempDir dir;
    ConfigRun run(dir.Path());
    auto a = TesselConfig::Instance<ForceUpdateConfig>();
    auto b = TesselConfig::Instance<ForceUpdateConfig>();
    EXPECT_EQ(a, b);
    // The state right after set-up, before an exchange has succeeded or failed.
    EXPECT_EQ(TesselConfig::UpdateFromNet, ExecState::Processing);
    auto stray1 = TesselConfig::Instance<Tuning>();
    auto stray2 = TesselConfig::Instance<Tuning>();
    EXPECT_NE(stray1, stray2);
    // The name matches a field of both stray objects, so an unchanged count can only mean that
    // they were not visited.
    TesselConfig::UpdateFromReceivedConfigObjList({{"count", "5", false}});
    EXPECT_EQ(stray1->count, -1) << "an unregistered instance is not written";
}
