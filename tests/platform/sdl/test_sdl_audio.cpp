// The mixer backend: with no sound device it opens on the dummy driver with
// one warning; sources play, loop, hold through the pause and stop; a
// missing clip is named once and stays silent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Audio.h"
#include "platform/FrameDriver.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/sdl/MixerAudio.h"

using namespace engine;
using namespace engine::sdl;

namespace {
// Points SDL at an audio driver that does not exist, as on a machine without sound.
struct NoSoundDevice {
    std::string before;
    bool had = false;
    NoSoundDevice() {
        if (const char* v = std::getenv("SDL_AUDIODRIVER")) before = v, had = true;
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
    missing.Play();
    driver.Step();
    EXPECT_FALSE(missing.IsPlaying());
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "\"NoSuchSound\""));

    scene.GetAudio().SetBackend(nullptr);
}
