#pragma once
// The sound and music switches. The component sits on the sound player's
// object, where it finds one audio source per named sound: the one whose clip
// is named "Song" is the music, every other one a sound effect. The choice is
// kept in the settings store ("SoundIndexMute", "MusicIndexMute": 0 on,
// 1 muted) and shown by each switch's icon: opaque when on, half transparent
// when muted. Muting only silences: the music plays on and is heard again at
// once.
//
// TUVBtnPressFX, on a button: while the pointer is over the button its
// animator's "holding" parameter is true.
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/PointerEvents.h"

namespace engine::ui {
class Button;
class Image;
class Animator;
}  // namespace engine::ui

class TUVAudioScreen : public engine::Component {
public:
    engine::Handle<engine::ui::Button> SoundBtn, MusicBtn;
    engine::Handle<engine::ui::Image> SoundImg, MusicImg;
    engine::Handle<engine::AudioSource> MusicAudioSource;
    std::vector<engine::Handle<engine::AudioSource>> SoundAudioSource;

    void LoadAudioSource();
    void SettingAudio();
    void SettingSound(int index);
    void SettingMusic(int index);
    void SetUpOnclickBtn();
    void SoundBtnOnclick();
    void MusicBtnOnclick();

protected:
    void Start() override;
};

class TUVBtnPressFX : public engine::Component,
                      public engine::ui::IPointerEnterHandler,
                      public engine::ui::IPointerExitHandler {
public:
    // The button's animator; empty: the one on this object.
    engine::Handle<engine::ui::Animator> btnAnim;

    void OnPointerEnter(engine::ui::PointerEventData& event) override;
    void OnPointerExit(engine::ui::PointerEventData& event) override;

protected:
    void Awake() override;
};
