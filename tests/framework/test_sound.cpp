/*
 * Checks the sound manager: how it turns a list of entries into audio sources, plays them by name,
 * and reads the list from a JSON table. Playback goes to a headless backend that records events,
 * so the tests compare recorded starts and changes instead of hearing anything. Most managers here
 * are built from entries in code; the later tests read the table from the content folder or parse
 * one inline. Sources start and settings reach the backend as frames are stepped, which is why
 * many checks follow a step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/KESSoundManagement.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/FrameDriver.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "support/TempDir.h"

namespace {
using engine::Log;
using engine::LogLevel;

// Sets only what the tests vary; the remaining fields keep the defaults of KESSound.
KESSound Entry(std::string name, std::string clip, bool loop = false, float volume = 1.0f) {
    KESSound s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.loop = loop;
    s.volume = volume;
    return s;
}

class SoundTest : public ::testing::Test {
protected:
    // The log is shared by all tests, and some of them count its messages or expect none.
    void SetUp() override { Log::Clear(); }

    // A manager with these entries, created the way a scene creates it.
    KESSoundManagement& Make(std::vector<KESSound> sounds, const char* name = "Sound") {
        engine::GameObject& object = scene.CreateObject(name);
        // The object stays inactive until the list is filled, because a component added to an
        // active object wakes at once and would find no sounds to make sources for.
        object.SetActive(false);
        auto& manager = object.AddComponent<KESSoundManagement>();
        manager.sounds = std::move(sounds);
        object.SetActive(true);
        return manager;
    }
    engine::HeadlessAudioBackend& Audio() { return scene.GetAudio().Headless(); }
    // The clips started so far, in order.
    std::vector<std::string> Played() {
        std::vector<std::string> clips;
        for (const auto& e : Audio().Plays()) clips.push_back(e.settings.clip);
        return clips;
    }

    engine::Scene scene;
    engine::FixedStepDriver driver{scene};
};

TEST_F(SoundTest, MakesOneSourcePerEntryAndStartsTheLoopingOnes) {
    auto& manager = Make({Entry("Button", "sounds/Button", false, 0.5f), Entry("Song", "sounds/Song", true, 0.6f)});
    EXPECT_EQ(KESSoundManagement::instance, &manager);
    EXPECT_TRUE(manager.Object().KeptOnSceneChange());
    const auto sources = manager.Object().GetComponents<engine::AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // Sources are made in entry order, so entry i and source i belong together.
        EXPECT_EQ(manager.sounds[i].source.Get(), sources[i]);
        EXPECT_EQ(sources[i]->clip, manager.sounds[i].clip);
        EXPECT_EQ(sources[i]->volume, manager.sounds[i].volume);
        EXPECT_EQ(sources[i]->loop, manager.sounds[i].loop);
    }
    EXPECT_TRUE(Played().empty()) << "nothing plays before the first frame";
    driver.Step();
    // Only the looping entry starts by itself, and on the first frame rather than when the manager
    // wakes.
    EXPECT_EQ(Played(), (std::vector<std::string>{"sounds/Song"}));

    // A second manager removes itself; the first one stays.
    auto& second = Make({Entry("Button", "sounds/Other")}, "Sound2");
    driver.Step();
    EXPECT_EQ(KESSoundManagement::instance, &manager);
    EXPECT_EQ(scene.Find("Sound2"), nullptr);
    EXPECT_EQ(Played(), (std::vector<std::string>{"sounds/Song"}));
    (void)second;

    scene.Destroy(&manager.Object());
    driver.Step();
    // The static instance must be cleared with its manager; otherwise it would point at a
    // destroyed object.
    EXPECT_EQ(KESSoundManagement::instance, nullptr);
}

TEST_F(SoundTest, PlaysTheFirstEntryOfTheExactName) {
    // Two entries share a name to show that the earlier one wins: Button plays sounds/Button,
    // never sounds/Button2.
    auto& manager = Make({Entry("Button", "sounds/Button"), Entry("Button", "sounds/Button2"),
                          Entry("Move", "sounds/Move")});
    driver.Step();
    struct Case {
        const char* name;
        std::vector<std::string> played;
        bool warned;
    };
    // Names match exactly, so a lower-case button counts as unknown. The empty name is treated
    // like any other unknown one: nothing plays and a warning is logged.
    const Case cases[] = {
        {"Button", {"sounds/Button"}, false},
        {"Move", {"sounds/Move"}, false},
        {"button", {}, true},
        {"Nope", {}, true},
        {"", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Audio().ClearEvents();
        Log::Clear();
        manager.Play(c.name);
        EXPECT_EQ(Played(), c.played);
        // Compared with the expected flag in both directions, so a name that is found must also
        // leave no warning.
        EXPECT_EQ(Log::Contains(LogLevel::Warning, std::string("Sound: ") + c.name + " is not found"), c.warned);
    }
}

TEST_F(SoundTest, PlayRestartsAPlayingSourceAndKeepsItsMute) {
    auto& manager = Make({Entry("Eat", "sounds/Eat"), Entry("Song", "sounds/Song", true)});
    driver.Step();
    engine::AudioSource& eat = *manager.sounds[0].source;
    engine::AudioSource& song = *manager.sounds[1].source;
    // A length of one second keeps the first start still playing when the second Play comes a
    // frame later, which makes it a restart and not a new start after the end.
    Audio().SetClipLength("sounds/Eat", 1.0);
    Audio().ClearEvents();

    manager.Play("Eat");
    driver.Step();
    manager.Play("Eat");
    const auto plays = Audio().Plays();
    ASSERT_EQ(plays.size(), 2u);
    // Two starts on one voice show that Play reuses the entry's own source and does not layer a
    // second copy over it.
    EXPECT_EQ(plays[0].voice, plays[1].voice) << "the same source starts again";
    EXPECT_TRUE(eat.IsPlaying());

    // The audio switches mute sources; playing a muted effect keeps it silent.
    eat.mute = true;
    song.mute = true;
    Audio().ClearEvents();
    manager.Play("Eat");
    driver.Step();
    ASSERT_EQ(Audio().Plays().size(), 1u);
    // Muting does not suppress the start: the event is still recorded, with the mute flag in its
    // settings.
    EXPECT_TRUE(Audio().Plays()[0].settings.mute);
    EXPECT_TRUE(song.IsPlaying()) << "muted music plays on silently";

    // Unmuted, the music is heard again at once, without starting over.
    Audio().ClearEvents();
    song.mute = false;
    driver.Step();
    // A start event here would mean the song began again from the top; only a change of settings
    // is wanted.
    EXPECT_TRUE(Audio().Plays().empty());
    bool unmuted = false;
    // Other sources may report changes too, so the flags are combined and one unmuting change of
    // the song is enough.
    for (const auto& e : Audio().Events())
        unmuted |= e.kind == engine::HeadlessAudioBackend::EventKind::Change && e.settings.clip == "sounds/Song" &&
                   !e.settings.mute;
    EXPECT_TRUE(unmuted);
}

TEST_F(SoundTest, TheShippedTableHasEveryGameSoundAndOneLoopingSong) {
    testing_support::TempDir data;
    // An empty content path selects the content folder of the build; only the data folder is
    // temporary.
    ASSERT_TRUE(engine::Application::Init({data.Path(), {}, "en"}));  // the content folder of the build
    std::vector<KESSound> sounds;
    ASSERT_TRUE(KESSoundManagement::LoadTable(KESSoundManagement::ResourceName, sounds));
    // Warnings count as well, so even an unknown field in the shipped table fails the test.
    EXPECT_EQ(Log::Count(LogLevel::Warning) + Log::Count(LogLevel::Error), 0);
    for (const char* name : {"Button", "Win", "Lose", "Move", "Eat"}) {
        SCOPED_TRACE(name);
        auto it = std::find_if(sounds.begin(), sounds.end(), [&](const KESSound& s) { return s.name == name; });
        // Has to be an assertion that stops the test, because the iterator is dereferenced right
        // after it.
        ASSERT_NE(it, sounds.end());
        EXPECT_EQ(it->clip, std::string("sounds/") + name);
        EXPECT_FALSE(it->loop);
    }
    int songs = 0;
    for (const KESSound& s : sounds) {
        SCOPED_TRACE(s.name);
        // Clips are named without an extension: sounds/Button must exist as sounds/Button.wav
        // below the content folder.
        EXPECT_TRUE(std::filesystem::exists(engine::Application::ContentFolder() / (s.clip + ".wav")));
        if (s.loop) {
            ++songs;
            EXPECT_EQ(KESSoundManagement::ClipName(s.clip), "Song");
        }
    }
    EXPECT_EQ(songs, 1);
}

TEST_F(SoundTest, BadEntriesAreReportedByFieldAndLeftOut) {
    // Entries 0 and 3 are kept. Entry 1 lacks a clip, 2 has text for a flag, 4 has a volume beyond
    // the range of float, and 5 has an empty clip. The pitch of -3e38 in entry 5 still fits a
    // float, whose limit is about 3.4e38.
    const auto table = nlohmann::json::parse(R"({"sounds": [
        {"name": "Button", "clip": "sounds/Button", "volume": 0.5, "pitch": 1.2, "loop": false, "playAwake": true},
        {"name": "Win"},
        {"name": "Lose", "clip": "sounds/Lose", "loop": "yes"},
        {"name": "Move", "clip": "sounds/Move", "speed": 2},
        {"name": "Eat", "clip": "sounds/Eat", "volume": 1e300},
        {"name": "Song", "clip": "", "pitch": -3e38}
    ]})");
    std::vector<KESSound> sounds;
    // The result is false as soon as any entry is bad, yet the good entries are still delivered.
    EXPECT_FALSE(KESSoundManagement::FromJson(table, "Data/Test", sounds));
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].name, "Button");
    EXPECT_FLOAT_EQ(sounds[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(sounds[0].pitch, 1.2f);
    EXPECT_TRUE(sounds[0].playAwake);
    // Move is second in the result but sounds[3] in the messages, which count positions in the
    // table. Its unknown field brings only a warning, so the entry stays.
    EXPECT_EQ(sounds[1].name, "Move");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Data/Test: sounds[1].clip: missing"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Data/Test: sounds[2].loop: expected true or false, found string"));
    // A number a float cannot hold is an error, never a cast out of range.
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Data/Test: sounds[4].volume: 1e+300 is too large for a number here"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Data/Test: sounds[5].clip: must not be empty"));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Data/Test: sounds[3]: unknown field \"speed\""));

    // The list is looked up as sounds, so a table that spells it sound fails as a whole.
    EXPECT_FALSE(KESSoundManagement::FromJson(nlohmann::json::parse(R"({"sound": []})"), "Data/Test", sounds));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Data/Test: sounds: must be a list of sounds"));
}

TEST_F(SoundTest, ATemplateNamesTheSoundTable) {
    testing_support::TempDir data;
    ASSERT_TRUE(engine::Application::Init({data.Path(), {}, "en"}));
    KESSoundManagement::Register();
    // The sounds field holds the name of a table here, not the list itself; the component loads
    // its entries from it.
    const nlohmann::json tree = {
        {"name", "SoundManager"},
        {"components", {{{"type", "KESSoundManagement"}, {"sounds", KESSoundManagement::ResourceName}}}},
    };
    engine::GameObject* made = engine::Templates::Instantiate(scene, tree, "Scenes/Test");
    ASSERT_NE(made, nullptr);
    auto* manager = made->GetComponent<KESSoundManagement>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(made->GetComponents<engine::AudioSource>().size(), manager->sounds.size());
    // Six is the least the shipped table can hold: the five named effects, which do not loop, and
    // one looping song.
    EXPECT_GE(manager->sounds.size(), 6u);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}
}  // namespace
