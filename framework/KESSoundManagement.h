#pragma once
// The game's single, persistent player of named sounds. Every sound is played
// by name: "Button", "Win", "Lose", "Move", "Eat"; the music is the looping
// entry whose clip is named "Song".
//
// The entries are authored as a data asset (content/Data/SoundSystem.json):
//     {"sounds": [{"name": "Button", "clip": "sounds/Button", "volume": 1,
//                  "pitch": 1, "loop": false, "playAwake": false}, ...]}
// A clip is named by its resource name; ClipName gives its own name
// ("sounds/Song" -> "Song").
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Handle.h"

// One authored sound.
struct KESSound {
    std::string name;      // the name callers use
    std::string clip;      // the clip's resource name
    float volume = 1.0f;   // playback volume
    float pitch = 1.0f;    // authored, not applied
    bool loop = false;     // repeats; looping sounds start by themselves
    bool playAwake = false;  // authored, not applied
    engine::Handle<engine::AudioSource> source;  // made for the entry when the manager is created
};

class KESSoundManagement : public engine::Component {
public:
    static constexpr const char* ResourceName = "Data/SoundSystem";

    // The one live manager.
    static inline KESSoundManagement* instance = nullptr;

    // The entries, in authored order.
    std::vector<KESSound> sounds;

    // Starts the source of the first entry with exactly that name (restarting
    // it when it plays already). An unknown name logs the warning
    // "Sound: <name> is not found" and plays nothing.
    void Play(const std::string& name);

    // The clip's own name: the part of its resource name after the last '/'.
    static std::string_view ClipName(std::string_view clip);

    // Reads the entries of a sound table. An entry without a name or a clip,
    // or with a field of the wrong type, is logged naming the asset and the
    // field, and left out; false then, or when the resource is missing or
    // malformed.
    static bool LoadTable(const std::string& resource, std::vector<KESSound>& out);
    static bool FromJson(const nlohmann::json& json, const std::string& origin, std::vector<KESSound>& out);

    // Registers the component for templates: "sounds" names the table's
    // resource, or lists the entries in place.
    static void Register();

protected:
    // A second manager destroys its own object; the first becomes instance,
    // survives scene changes and makes one audio source per entry.
    void Awake() override;
    // Starts every looping entry.
    void Start() override;
    void OnDestroy() override;

private:
    bool _duplicate = false;
};
