/*
 * Plays engine voices on SDL_mixer channels. Play fetches the clip, loading it on first use, and
 * Start puts it on a channel and notes the voice's id in _owner. A channel can pass to another
 * voice later, so the other methods ask Owns before they touch it. BeginFrame advances the audio
 * clock, restarts looping voices that ran out and drops the finished ones.
 */
#include "platform/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace engine::sdl {

namespace {
constexpr int kChannels = 32;
// A clip is read whole into memory: six minutes of CD-quality stereo fit.
constexpr std::size_t kMaxClipBytes = 64u << 20;

// A failed Mix_OpenAudio gives the audio subsystem back, so that a second call can start it afresh
// with another driver.
bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
}  // namespace

MixerAudio::MixerAudio() {
    _open = OpenMixer();
    if (!_open) {
        // The reason is copied before the second attempt, which may replace SDL's error text.
        const std::string why = Mix_GetError();
        // Override priority is needed to win over an SDL_AUDIODRIVER environment variable. The
        // hint is reset once the attempt is over.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        _open = OpenMixer();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        Log::Warning("Audio: no sound device (" + why + "); " +
                     (_open ? "the game plays silently on SDL's dummy driver" : "there is no sound at all"));
    }
    if (!_open) return;
    if (const char* driver = SDL_GetCurrentAudioDriver()) _driver = driver;
    Uint16 format = 0;
    // Asks what was really opened, since Length turns bytes into seconds with these numbers: 44100
    // Hz, 2 channels and 2 bytes a sample make 176400 bytes a second.
    Mix_QuerySpec(&_frequency, &format, &_channels);
    _bytesPerSample = int(SDL_AUDIO_BITSIZE(format)) / 8;
    // Sized by the number of channels the mixer really allocated; 0 means that no voice owns the
    // channel.
    _owner.assign(std::size_t(Mix_AllocateChannels(kChannels)), 0);
}

MixerAudio::~MixerAudio() {
    if (!_open) return;
    // Sounds stop first, then the chunks are freed while the mixer is still open, and the device
    // closes last. SDL_QuitSubSystem pairs with the init in OpenMixer.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : _clips)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string MixerAudio::ResourceFor(const std::string& clip) {
    return clip.find('/') == std::string::npos ? "sounds/" + clip : clip;
}

std::filesystem::path MixerAudio::FileFor(const std::string& clip) {
    const std::string resource = ResourceFor(clip);
    std::filesystem::path file = Resources::Find(resource, ".wav", true);
    return file.empty() ? Resources::Find(resource, ".ogg", true) : file;
}

Mix_Chunk* MixerAudio::Clip(const std::string& clip) {
    // The name is entered as null before anything is loaded, so each early return below leaves a
    // record, and later calls neither read the disk nor warn again.
    auto [it, fresh] = _clips.try_emplace(clip, nullptr);
    if (!fresh) return it->second;
    const std::filesystem::path file = FileFor(clip);
    if (file.empty()) {
        const std::filesystem::path expected = Application::ContentFolder() / (ResourceFor(clip) + ".wav");
        Log::Warning("Sound \"" + clip + "\" is missing (no " + expected.string() + "); it stays silent");
        return nullptr;
    }
    std::string why;
    const auto bytes = Resources::ReadFile(file, kMaxClipBytes, &why);
    if (!bytes) {
        Log::Warning("Sound \"" + clip + "\" can not be read (" + file.string() + ": " + why + "); it stays silent");
        return nullptr;
    }
    // The cap on clip size keeps the length within an int. The final 1 makes SDL_mixer free the
    // stream, and the chunk holds its own converted samples, so `bytes` may go when this returns.
    it->second = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1);
    if (!it->second)
        Log::Warning("Sound \"" + clip + "\" can not be read (" + file.string() + ": " + Mix_GetError() +
                     "); it stays silent");
    return it->second;
}

double MixerAudio::Length(const Mix_Chunk* chunk) const {
    // The mixer converts clips to the output format on loading, so alen is counted in the device's
    // bytes: 352800 bytes at 176400 a second last 2.0 seconds.
    const double bytesPerSecond = double(_frequency) * _channels * _bytesPerSample;
    return bytesPerSecond > 0 ? double(chunk->alen) / bytesPerSecond : 0.0;
}

// A voice keeps its channel number after losing the channel, so the table decides. If voice 5
// started on channel 3 and voice 9 took it over, _owner[3] is 9, and stopping 5 does not silence
// 9.
bool MixerAudio::Owns(std::uint32_t id, const Voice& voice) const {
    return voice.channel >= 0 && std::size_t(voice.channel) < _owner.size() && _owner[std::size_t(voice.channel)] == id;
}

void MixerAudio::ApplyVolume(const Voice& voice) const {
    const bool silent = voice.settings.mute || _masterMute;
    // Clamping matters because Mix_Volume takes a negative volume as a question and changes
    // nothing. With MIX_MAX_VOLUME at 128, a volume of 0.5 becomes 64.
    const float v = std::clamp(voice.settings.volume, 0.0f, 1.0f);
    Mix_Volume(voice.channel, silent ? 0 : int(std::lround(v * MIX_MAX_VOLUME)));
}

bool MixerAudio::Start(std::uint32_t id, Voice& voice) {
    if (!voice.chunk) return false;
    int channel = Mix_PlayChannel(-1, voice.chunk, voice.settings.loop ? -1 : 0);
    if (channel < 0) {  // every channel busy: the oldest sound gives way
        const int oldest = Mix_GroupOldest(-1);
        // The voice that loses its channel keeps its entry until BeginFrame, which drops it or, if
        // it loops, starts it again.
        if (oldest >= 0) Mix_HaltChannel(oldest);
        channel = Mix_PlayChannel(-1, voice.chunk, voice.settings.loop ? -1 : 0);
    }
    if (channel < 0 || std::size_t(channel) >= _owner.size()) return false;
    _owner[std::size_t(channel)] = id;
    voice.channel = channel;
    voice.started = _audioTime;
    ApplyVolume(voice);
    // Pausing all channels does not reach one that starts later, so a voice started during a hold
    // is paused by itself.
    if (_held) Mix_Pause(channel);
    return true;
}

// Playing an id again replaces its voice, and the old sound is halted first. If the new one can
// not start, the old entry goes too, so IsPlaying does not report a halted voice.
void MixerAudio::Play(std::uint32_t id, const AudioVoice& settings) {
    if (!_open) return;
    auto it = _voices.find(id);
    if (it != _voices.end() && Owns(id, it->second)) Mix_HaltChannel(it->second.channel);
    Voice voice;
    voice.settings = settings;
    voice.chunk = Clip(settings.clip);
    if (Start(id, voice))
        _voices[id] = voice;
    else if (it != _voices.end())
        _voices.erase(it);
}

void MixerAudio::Stop(std::uint32_t id) {
    auto it = _voices.find(id);
    if (it == _voices.end()) return;
    if (Owns(id, it->second)) {
        Mix_HaltChannel(it->second.channel);
        _owner[std::size_t(it->second.channel)] = 0;
    }
    _voices.erase(it);
}

void MixerAudio::Change(std::uint32_t id, const AudioVoice& settings) {
    auto it = _voices.find(id);
    if (it == _voices.end() || !Owns(id, it->second)) return;
    Voice& voice = it->second;
    // Read before the settings are overwritten. Only volume, mute and loop are taken over; a
    // different clip needs Play.
    const bool stopLooping = voice.settings.loop && !settings.loop;
    voice.settings.volume = settings.volume;
    voice.settings.mute = settings.mute;
    voice.settings.loop = settings.loop;
    ApplyVolume(voice);
    if (stopLooping) {
        // The mixer can not change a loop count: let the current pass finish.
        const double length = Length(voice.chunk);
        // With a 2.0 second clip started at 10.0 and the clock at 15.5, 1.5 seconds of the pass
        // are played and the channel expires in 500 ms. At least 1 is passed, since zero would
        // cancel the expiry.
        const double played = length > 0 ? std::fmod(_audioTime - voice.started, length) : 0.0;
        Mix_ExpireChannel(voice.channel, std::max(1, int(std::lround((length - played) * 1000.0))));
    }
    // A voice that starts looping is started again when its pass ends (BeginFrame).
}

bool MixerAudio::IsPlaying(std::uint32_t id) const {
    auto it = _voices.find(id);
    if (it == _voices.end()) return false;
    if (it->second.settings.loop) return true;  // restarted by BeginFrame if it ran out
    return Owns(id, it->second) && Mix_Playing(it->second.channel) != 0;
}

void MixerAudio::ApplyHold() {
    if (!_open) return;
    // Either reason is enough to hold the sound, so ending the pause while the application is
    // still suspended resumes nothing.
    const bool hold = _paused || _suspended;
    if (hold == _held) return;
    _held = hold;
    if (hold)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void MixerAudio::SetPaused(bool paused) {
    _paused = paused;
    ApplyHold();
}

void MixerAudio::SetSuspended(bool suspended) {
    _suspended = suspended;
    ApplyHold();
}

void MixerAudio::SetMasterMute(bool mute) {
    _masterMute = mute;
    for (auto& [id, voice] : _voices)
        if (Owns(id, voice)) ApplyVolume(voice);
}

void MixerAudio::BeginFrame(double /*unscaledTime*/, double delta) {
    // The clock stands still during a hold, so the position Change works out from it leaves out
    // paused time.
    if (!_held) _audioTime += delta;
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& voice = it->second;
        // Mix_Playing counts a paused channel as playing, so held voices are not taken for
        // finished ones.
        const bool sounding = Owns(it->first, voice) && Mix_Playing(voice.channel) != 0;
        if (sounding) {
            ++it;
        } else if (voice.settings.loop && Start(it->first, voice)) {
            ++it;
        } else {
            if (Owns(it->first, voice)) _owner[std::size_t(voice.channel)] = 0;
            it = _voices.erase(it);
        }
    }
}

}  // namespace engine::sdl
