#pragma once
// The engine's audio sources played through SDL_mixer: one mixer channel per
// playing voice, volume and mute as the channel's volume, loops, restarts and
// the global pause. Clip "Song" is content/sounds/Song.wav, or Song.ogg where
// there is no WAV (the browser build's music); a name with a '/' is a path in
// the content folder. A missing or unreadable clip gets one
// warning naming it and stays silent.
//
// With no sound device the mixer opens on SDL's dummy driver instead (one
// warning), so the game runs the same, silently.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/Audio.h"

struct Mix_Chunk;

namespace engine::sdl {

class MixerAudio : public AudioBackend {
public:
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // False when not even the dummy driver opened: every voice is then silent
    // and counts as ended at once.
    bool IsOpen() const { return _open; }
    // The audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& Driver() const { return _driver; }

    // Silences everything without stopping anything (the game's --mute).
    void SetMasterMute(bool mute);
    // Holds the sound while the application is in the background.
    void SetSuspended(bool suspended);

    void Play(std::uint32_t voice, const AudioVoice& settings) override;
    void Stop(std::uint32_t voice) override;
    void Change(std::uint32_t voice, const AudioVoice& settings) override;
    bool IsPlaying(std::uint32_t voice) const override;
    void SetPaused(bool paused) override;
    void BeginFrame(double unscaledTime, double delta) override;

    // The resource a clip names ("Song" and "sounds/Song" are both "sounds/Song"),
    // and its file (.wav, else .ogg), or empty when there is none.
    static std::string ResourceFor(const std::string& clip);
    static std::filesystem::path FileFor(const std::string& clip);

private:
    struct Voice {
        AudioVoice settings;
        Mix_Chunk* chunk = nullptr;
        int channel = -1;
        double started = 0.0;  // audio time
    };
    Mix_Chunk* Clip(const std::string& clip);
    bool Start(std::uint32_t id, Voice& voice);
    void ApplyVolume(const Voice& voice) const;
    bool Owns(std::uint32_t id, const Voice& voice) const;
    void ApplyHold();
    double Length(const Mix_Chunk* chunk) const;

    bool _open = false;
    std::string _driver;
    int _frequency = 44100, _channels = 2, _bytesPerSample = 2;
    bool _paused = false, _suspended = false, _masterMute = false, _held = false;
    double _audioTime = 0.0;
    std::map<std::string, Mix_Chunk*> _clips;  // null: missing, warned once
    std::map<std::uint32_t, Voice> _voices;
    std::vector<std::uint32_t> _owner;  // voice id per channel
};

}  // namespace engine::sdl
