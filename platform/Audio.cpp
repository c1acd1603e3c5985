/*
 * Plays clips through an exchangeable backend, and includes one that makes no sound but tracks
 * what would be playing. An AudioSource holds a voice number and the settings it last sent;
 * AudioSystem lists the sources that have started. SyncSources calls Sync on each listed source,
 * which passes changed settings on and drops the source once its voice has ended. BeginFrame gives
 * the backend its clock, by which the headless one decides when a clip is over.
 */
#include "platform/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Scene.h"

namespace engine {

// ---- HeadlessAudioBackend -----------------------------------------------

void HeadlessAudioBackend::Play(std::uint32_t voice, const AudioVoice& settings) {
    Playing p;
    p.settings = settings;
    if (auto it = _lengths.find(settings.clip); it != _lengths.end()) p.length = it->second;
    _playing[voice] = p;
    _events.push_back({EventKind::Play, voice, settings, _now});
}

void HeadlessAudioBackend::Stop(std::uint32_t voice) {
    auto it = _playing.find(voice);
    if (it == _playing.end()) return;
    _events.push_back({EventKind::Stop, voice, it->second.settings, _now});
    _playing.erase(it);
}

void HeadlessAudioBackend::Change(std::uint32_t voice, const AudioVoice& settings) {
    auto it = _playing.find(voice);
    if (it == _playing.end()) return;
    it->second.settings = settings;
    _events.push_back({EventKind::Change, voice, settings, _now});
}

bool HeadlessAudioBackend::IsPlaying(std::uint32_t voice) const { return _playing.count(voice) != 0; }

void HeadlessAudioBackend::BeginFrame(double unscaledTime, double delta) {
    _now = unscaledTime;
    // While paused no clip moves on or ends, though the time stamped on events still advances.
    if (_paused) return;
    for (auto it = _playing.begin(); it != _playing.end();) {
        Playing& p = it->second;
        bool ended = false;
        if (p.length < 0.0) {
            ended = !p.settings.loop;  // unknown length: over by the next frame
        } else {
            p.position += delta;
            // The small tolerance ends a clip on the intended frame when the added deltas fall
            // just short of its length. A looping clip of 2.0 s at 1.9 s with a delta of 0.3 s
            // reaches 2.2 and goes on at 0.2; a length of 0 is kept from fmod, which would give
            // NaN.
            if (p.position + 1e-9 >= p.length) {
                if (p.settings.loop)
                    p.position = p.length > 0.0 ? std::fmod(p.position, p.length) : 0.0;
                else
                    ended = true;
            }
        }
        it = ended ? _playing.erase(it) : std::next(it);
    }
}

std::vector<HeadlessAudioBackend::Event> HeadlessAudioBackend::Plays() const {
    std::vector<Event> out;
    for (const Event& e : _events)
        if (e.kind == EventKind::Play) out.push_back(e);
    return out;
}

// ---- AudioSystem --------------------------------------------------------

AudioSystem::AudioSystem() : _backend(&_headless) {}
AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(AudioBackend* backend) {
    AudioBackend* next = backend ? backend : &_headless;
    if (next == _backend) return;
    // Goes before the switch, as Stop must reach the backend that holds the voices. The loop runs
    // over a copy because Stop takes the source out of _sources.
    for (AudioSource* source : std::vector<AudioSource*>(_sources)) source->Stop();
    _backend = next;
    _backend->SetPaused(_paused);
}

void AudioSystem::SetPaused(bool paused) {
    _paused = paused;
    _backend->SetPaused(paused);
}

void AudioSystem::BeginFrame(double unscaledTime, double delta) { _backend->BeginFrame(unscaledTime, delta); }

void AudioSystem::Track(AudioSource* source) {
    if (std::find(_sources.begin(), _sources.end(), source) == _sources.end()) _sources.push_back(source);
}

void AudioSystem::Untrack(AudioSource* source) { std::erase(_sources, source); }

void AudioSystem::SyncSources() {
    // Sync must not call Untrack, which would change the list while erase_if walks it.
    std::erase_if(_sources, [](AudioSource* s) { return !s->Sync(); });
}

// ---- AudioSource --------------------------------------------------------

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("An audio source on '" + Object().Path() + "' can not play: it is inactive or disabled");
        return;
    }
    AudioSystem& audio = GetScene().GetAudio();
    if (audio.Silenced()) return;
    // Zero means no voice yet; the number is then kept for later plays of this source.
    if (_voice == 0) _voice = audio.NewVoice();
    _sent = Settings();
    audio.Backend().Play(_voice, _sent);
    _started = true;
    audio.Track(this);
}

void AudioSource::Stop() {
    if (!_started) return;
    AudioSystem& audio = GetScene().GetAudio();
    audio.Backend().Stop(_voice);
    _started = false;
    audio.Untrack(this);
}

bool AudioSource::IsPlaying() const {
    return _started && const_cast<AudioSource*>(this)->GetScene().GetAudio().Backend().IsPlaying(_voice);
}

bool AudioSource::Sync() {
    if (!_started) return false;
    AudioBackend& backend = GetScene().GetAudio().Backend();
    if (!backend.IsPlaying(_voice)) {
        _started = false;
        return false;
    }
    const AudioVoice now = Settings();
    // The clip is not compared, so a new one is heard only at the next Play.
    if (now.volume != _sent.volume || now.mute != _sent.mute || now.loop != _sent.loop) {
        _sent.volume = now.volume;
        _sent.mute = now.mute;
        _sent.loop = now.loop;
        backend.Change(_voice, _sent);
    }
    return true;
}

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    // Stop returns early for a source that is not started, so the pointer is removed here in any
    // case; SyncSources would call a destroyed source if it stayed listed.
    GetScene().GetAudio().Untrack(this);
}

}  // namespace engine
