#pragma once
// Audio: sources as components, the global pause, and the backend interface.
//
// An AudioSource plays one clip by name. Its fields may be changed at any
// time; a playing source passes volume, mute and loop changes on to the
// backend once per frame. Play() starts the clip from its beginning, also
// when it is already playing. Deactivating or destroying the source stops it.
//
// The global pause (AudioSystem::SetPaused) holds every playing source where
// it is; they stay "playing" and go on when the pause is lifted. A source
// started during the pause starts held.
//
// The headless backend (the default) plays nothing and records what would
// play. A non-looping clip ends once the time given by SetClipLength has
// passed (audio time, which runs in real time and stands still during the
// pause). A clip of unknown length counts as ending at the start of the next
// frame.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace engine {

struct AudioVoice {
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts (or restarts from the beginning) the voice with that id.
    virtual void Play(std::uint32_t voice, const AudioVoice& settings) = 0;
    virtual void Stop(std::uint32_t voice) = 0;
    // Volume, mute or loop of a playing voice changed.
    virtual void Change(std::uint32_t voice, const AudioVoice& settings) = 0;
    virtual bool IsPlaying(std::uint32_t voice) const = 0;
    virtual void SetPaused(bool paused) = 0;
    // Once per frame, first: the unscaled time and the frame's duration.
    virtual void BeginFrame(double unscaledTime, double delta) = 0;
};

class HeadlessAudioBackend : public AudioBackend {
public:
    enum class EventKind { Play, Stop, Change };
    struct Event {
        EventKind kind;
        std::uint32_t voice;
        AudioVoice settings;
        double time;  // unscaled time of the frame
    };

    void Play(std::uint32_t voice, const AudioVoice& settings) override;
    void Stop(std::uint32_t voice) override;
    void Change(std::uint32_t voice, const AudioVoice& settings) override;
    bool IsPlaying(std::uint32_t voice) const override;
    void SetPaused(bool paused) override { _paused = paused; }
    void BeginFrame(double unscaledTime, double delta) override;

    // Clip lengths in seconds, by clip name.
    void SetClipLength(const std::string& clip, double seconds) { _lengths[clip] = seconds; }

    const std::vector<Event>& Events() const { return _events; }
    // Only the Play events, in order.
    std::vector<Event> Plays() const;
    void ClearEvents() { _events.clear(); }
    bool Paused() const { return _paused; }

private:
    struct Playing {
        AudioVoice settings;
        double position = 0.0;
        double length = -1.0;  // unknown
    };
    std::map<std::uint32_t, Playing> _playing;
    std::map<std::string, double> _lengths;
    std::vector<Event> _events;
    double _now = 0.0;
    bool _paused = false;
};

class AudioSource;

// The scene's audio: the backend in use and the global pause.
class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // nullptr restores the built-in headless backend. The backend must
    // outlive the scene or be replaced first.
    void SetBackend(AudioBackend* backend);
    AudioBackend& Backend() { return *_backend; }
    HeadlessAudioBackend& Headless() { return _headless; }

    void SetPaused(bool paused);
    bool Paused() const { return _paused; }
    // While silenced, Play starts nothing (sources already playing go on).
    void SetSilenced(bool silenced) { _silenced = silenced; }
    bool Silenced() const { return _silenced; }

    // Engine use.
    void BeginFrame(double unscaledTime, double delta);
    std::uint32_t NewVoice() { return _nextVoice++; }
    void Track(AudioSource* source);
    void Untrack(AudioSource* source);
    // After LateUpdate: passes field changes of playing sources on, and lets
    // go of the ones that have ended.
    void SyncSources();

private:
    HeadlessAudioBackend _headless;
    AudioBackend* _backend;
    std::vector<AudioSource*> _sources;
    std::uint32_t _nextVoice = 1;
    bool _paused = false;
    bool _silenced = false;
};

class AudioSource final : public Component {
public:
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool IsPlaying() const;

    // Engine use: passes changed fields on to the backend; false once the
    // source has stopped playing.
    bool Sync();

protected:
    void OnEnable() override;  // plays when playOnAwake
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioVoice Settings() const { return {clip, volume, loop, mute}; }
    AudioVoice _sent;
    std::uint32_t _voice = 0;
    bool _started = false;  // Play sent, Stop not yet
};

}  // namespace engine
