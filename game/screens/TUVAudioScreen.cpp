/*
 * Carries the player's sound and music choices between the settings store, the audio sources and
 * the switch icons. Start first sorts the sources, then applies the stored choices to them, then
 * hooks the buttons; the sources must be known before a mute can reach them. A click flips the
 * stored value and passes it to the same setter that Start uses, so icon, sources and store stay
 * in step.
 */
#include "game/screens/TUVAudioScreen.h"

#include "framework/KESSoundManagement.h"
#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Widgets.h"

namespace {
constexpr const char* kSoundKey = "SoundIndexMute";
constexpr const char* kMusicKey = "MusicIndexMute";

void ShowState(engine::ui::Image* icon, bool muted) {
    if (icon) icon->color = muted ? engine::Color{1, 1, 1, 0.5f} : engine::Color{1, 1, 1, 1};
}
}  // namespace

void TUVAudioScreen::Start() {
    LoadAudioSource();
    SettingAudio();
    SetUpOnclickBtn();
}

// Appends to SoundAudioSource without clearing it, so a second call would list the effects twice.
// If several clips were named "Song", the last would be kept as the music and the others left out
// of both groups.
void TUVAudioScreen::LoadAudioSource() {
    for (engine::AudioSource* source : Object().GetComponents<engine::AudioSource>()) {
        if (KESSoundManagement::ClipName(source->clip) == "Song")
            MusicAudioSource = engine::Handle<engine::AudioSource>(source);
        else
            SoundAudioSource.emplace_back(source);
    }
}

void TUVAudioScreen::SettingAudio() {
    // A key that was not stored yet reads as 0, so both switches begin unmuted.
    SettingSound(engine::Settings::Current().GetInt(kSoundKey, 0));
    SettingMusic(engine::Settings::Current().GetInt(kMusicKey, 0));
}

void TUVAudioScreen::SettingSound(int index) {
    ShowState(SoundImg.Get(), index != 0);
    for (const auto& source : SoundAudioSource)
        if (engine::AudioSource* s = source.Get()) s->mute = index != 0;
}

void TUVAudioScreen::SettingMusic(int index) {
    ShowState(MusicImg.Get(), index != 0);
    if (engine::AudioSource* s = MusicAudioSource.Get()) s->mute = index != 0;
}

void TUVAudioScreen::SetUpOnclickBtn() {
    // The listeners hold a handle instead of this, so a click that comes after the component is
    // gone does nothing.
    engine::Handle<TUVAudioScreen> self(this);
    if (engine::ui::Button* b = SoundBtn.Get()) {
        // Clears whatever was on the button, so calling this again does not make one click toggle
        // twice.
        b->RemoveAllListeners();
        b->AddListener([self] {
            if (TUVAudioScreen* s = self.Get()) s->SoundBtnOnclick();
        });
    }
    if (engine::ui::Button* b = MusicBtn.Get()) {
        b->RemoveAllListeners();
        b->AddListener([self] {
            if (TUVAudioScreen* s = self.Get()) s->MusicBtnOnclick();
        });
    }
}

void TUVAudioScreen::SoundBtnOnclick() {
    if (KESSoundManagement::instance) KESSoundManagement::instance->Play("Button");
    // 0 becomes 1 and any other value becomes 0, matching SettingSound, which mutes on every
    // nonzero index.
    const int next = engine::Settings::Current().GetInt(kSoundKey, 0) == 0 ? 1 : 0;
    engine::Settings::Current().SetInt(kSoundKey, next);
    SettingSound(next);
}

void TUVAudioScreen::MusicBtnOnclick() {
    if (KESSoundManagement::instance) KESSoundManagement::instance->Play("Button");
    const int next = engine::Settings::Current().GetInt(kMusicKey, 0) == 0 ? 1 : 0;
    engine::Settings::Current().SetInt(kMusicKey, next);
    SettingMusic(next);
}

void TUVBtnPressFX::Awake() {
    // An animator set in the data wins over the one on this object. With neither, the pointer
    // handlers do nothing.
    if (!btnAnim)
        if (auto* own = GetComponent<engine::ui::Animator>()) btnAnim = engine::Handle<engine::ui::Animator>(own);
}

void TUVBtnPressFX::OnPointerEnter(engine::ui::PointerEventData&) {
    if (engine::ui::Animator* a = btnAnim.Get()) a->SetBool("holding", true);
}

void TUVBtnPressFX::OnPointerExit(engine::ui::PointerEventData&) {
    if (engine::ui::Animator* a = btnAnim.Get()) a->SetBool("holding", false);
}
