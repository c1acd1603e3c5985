// The mixer backend: with no sound device it opens on the dummy driver with
// one warning; sources play, loop, hold through the pause and stop; a
// missing clip is named once and stays silent; a clip with no WAV plays its
// OGG Vorbis file (the browser build's music).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/FrameDriver.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/sdl/MixerAudio.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::sdl;

namespace {
// Points SDL at an audio driver that does not exist, as on a machine without sound.
struct NoSoundDevice {
    // Holds a copy of the old value, because the pointer that getenv returns need not survive the
    // setenv call that follows.
    std::string before;
    // Tells a variable that was set to an empty string from one that was not set: both leave
    // `before` empty, but only the first is written back; the other is unset again.
    bool had = false;
    NoSoundDevice() {
        if (const char* v = std::getenv("SDL_AUDIODRIVER")) before = v, had = true;
        // The final 1 makes setenv replace a value that is already there, such as a driver chosen
        // by whoever runs the tests.
        setenv("SDL_AUDIODRIVER", "no_such_sound_device", 1);
    }
    ~NoSoundDevice() {
        if (had)
            setenv("SDL_AUDIODRIVER", before.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
};
}  // namespace

TEST(SdlAudio, WithoutASoundDeviceTheGamePlaysOnTheDummyDriver) {
    Log::Clear();
    // Declared ahead of the mixer, so the bad driver name is in place when the mixer opens, and is
    // taken back only after the mixer has been destroyed.
    NoSoundDevice none;
    MixerAudio mixer;
    EXPECT_TRUE(mixer.IsOpen());
    EXPECT_EQ(mixer.Driver(), "dummy");
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no sound device"));
}

TEST(SdlAudio, SourcesPlayLoopHoldAndStopThroughTheMixer) {
    Scene scene;
    FixedStepDriver driver(scene);
    MixerAudio mixer;  // a real device, or the dummy driver
    ASSERT_TRUE(mixer.IsOpen());
    // Cleared once the mixer is open: on a machine without sound, opening logs a warning of its
    // own, which would spoil the exact count of 1 checked below.
    Log::Clear();
    scene.GetAudio().SetBackend(&mixer);

    auto& music = scene.CreateObject("Music").AddComponent<AudioSource>();
    music.clip = "Song";
    music.loop = true;
    music.volume = 0.5f;
    music.Play();
    driver.Step();
    EXPECT_TRUE(music.IsPlaying());
    music.Play();  // a restart, still one voice
    music.mute = true;
    driver.Step();
    EXPECT_TRUE(music.IsPlaying());

    scene.GetAudio().SetPaused(true);  // held, still playing
    driver.Step(3);
    EXPECT_TRUE(music.IsPlaying());
    scene.GetAudio().SetPaused(false);
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());

    auto& missing = scene.CreateObject("Missing").AddComponent<AudioSource>();
    missing.clip = "NoSuchSound";
    missing.Play();
    // The second Play on the same missing clip must add no second warning; the count below stays
    // at 1 for both calls.
    missing.Play();
    driver.Step();
    EXPECT_FALSE(missing.IsPlaying());
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "\"NoSuchSound\""));

    // The mixer is declared after the scene and so is destroyed first. Detaching it here keeps the
    // scene from holding a pointer to a dead backend.
    scene.GetAudio().SetBackend(nullptr);
}

TEST(SdlAudio, AMissingClipNamesTheFileThatWasLookedFor) {
    Scene scene;
    FixedStepDriver driver(scene);
    MixerAudio mixer;
    ASSERT_TRUE(mixer.IsOpen());
    scene.GetAudio().SetBackend(&mixer);
    const auto sounds = Application::ContentFolder() / "sounds";
    const struct {
        const char* clip;
        std::string file;
    } cases[] = {
        {"Gone", (sounds / "Gone.wav").string()},
        // A clip named with its folder, as the sound table names them.
        {"sounds/Vanished", (sounds / "Vanished.wav").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        // Cleared for each case, so that a message from the case before can neither satisfy nor
        // fail the checks of this one.
        Log::Clear();
        auto& source = scene.CreateObject(c.clip).AddComponent<AudioSource>();
        source.clip = c.clip;
        source.Play();
        driver.Step();
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "is missing (no " + c.file + ")"))
            << (Log::Entries().empty() ? "" : Log::Entries().back().text);
        // A clip that already carries its folder must not get it twice: "sounds/Vanished" looks
        // for sounds/Vanished.wav, not sounds/sounds/Vanished.wav.
        EXPECT_FALSE(Log::Contains("sounds/sounds"));
    }
    scene.GetAudio().SetBackend(nullptr);
}

TEST(SdlAudio, AClipLargerThanASoundCanBeIsRefusedUnread) {
    testing_support::TempDir dir;
    {
        testing_support::WriteFile(dir / "content/sounds/Huge.wav", "R");  // made sparse: costs no disk
        // 65 << 20 is 68,157,440 bytes, one MiB over the limit of 64 MiB named in the warning.
        // Only the size matters here, as the file is to be refused before its content is read.
        std::filesystem::resize_file(dir / "content/sounds/Huge.wav", std::uintmax_t(65) << 20);
    }
    // Read before Init replaces the content folder, since this is the value put back at the end.
    const std::filesystem::path shipped = Application::ContentFolder();
    ASSERT_TRUE(Application::Init({dir / "data", dir / "content", "en"}));
    Scene scene;
    FixedStepDriver driver(scene);
    MixerAudio mixer;
    ASSERT_TRUE(mixer.IsOpen());
    scene.GetAudio().SetBackend(&mixer);
    Log::Clear();
    auto& source = scene.CreateObject("Huge").AddComponent<AudioSource>();
    source.clip = "Huge";
    source.Play();
    driver.Step();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "is larger than the limit of 64 MiB"))
        << (Log::Entries().empty() ? "" : Log::Entries().back().text);
    scene.GetAudio().SetBackend(nullptr);
    // The content folder is shared by the whole test program. Without this line later tests would
    // look for their files in the temporary folder.
    ASSERT_TRUE(Application::Init({dir / "data", shipped, "en"}));
}

TEST(SdlAudio, AClipWithoutAWavPlaysItsOggAndAWavComesFirst) {
    const std::filesystem::path tone = std::filesystem::path(WRIGGLE_SDL_TEST_DATA) / "Tone.ogg";
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "content/sounds");
    std::filesystem::copy_file(tone, dir / "content/sounds/Song.ogg");
    std::filesystem::copy_file(tone, dir / "content/sounds/Both.ogg");
    // A WAV that is no sound: chosen over the OGG beside it, it fails to decode.
    testing_support::WriteFile(dir / "content/sounds/Both.wav", "RIFF, but not a sound");
    const std::filesystem::path shipped = Application::ContentFolder();
    ASSERT_TRUE(Application::Init({dir / "data", dir / "content", "en"}));
    // Both calls look at what is on disk: Song has only an OGG, so that is the answer, while Both
    // has the two files and gives the WAV. The second name also shows that a leading "sounds/" is
    // accepted.
    EXPECT_EQ(MixerAudio::FileFor("Song"), dir / "content/sounds/Song.ogg");
    EXPECT_EQ(MixerAudio::FileFor("sounds/Both"), dir / "content/sounds/Both.wav");
    {
        // The scene, driver and mixer live in a block of their own, so they are gone before the
        // content folder is switched back below.
        Scene scene;
        FixedStepDriver driver(scene);
        MixerAudio mixer;
        ASSERT_TRUE(mixer.IsOpen());
        scene.GetAudio().SetBackend(&mixer);
        Log::Clear();
        auto& music = scene.CreateObject("Music").AddComponent<AudioSource>();
        music.clip = "Song";
        music.loop = true;
        music.Play();
        driver.Step();
        EXPECT_TRUE(music.IsPlaying());
        // Playing the OGG must not leave a warning about the WAV that is not there. The log was
        // cleared after the mixer opened, so the dummy driver's warning does not count.
        EXPECT_EQ(Log::Count(LogLevel::Warning), 0) << (Log::Entries().empty() ? "" : Log::Entries().back().text);

        auto& both = scene.CreateObject("Both").AddComponent<AudioSource>();
        both.clip = "Both";
        both.Play();
        driver.Step();
        // The choice of file is made by its presence and not by whether it decodes: the broken WAV
        // leaves the source silent, although a good OGG lies beside it.
        EXPECT_FALSE(both.IsPlaying());
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Both.wav"));
        scene.GetAudio().SetBackend(nullptr);
    }
    ASSERT_TRUE(Application::Init({dir / "data", shipped, "en"}));
}
