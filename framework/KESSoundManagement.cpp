/*
 * Loads a table of named sounds and plays them through one audio source per entry. The registered
 * reader fills the entries from a table resource or an inline list, both ending in FromJson. Awake
 * then gives each entry its source, so the entries must be in place before it runs. Start sets the
 * looping ones going, and Play looks the others up by name.
 */
#include "framework/KESSoundManagement.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/JsonFields.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Template.h"

using nlohmann::json;

void KESSoundManagement::Awake() {
    if (instance && instance != this) {
        // The object may still get its Start before it is gone; the flag keeps that from starting
        // the loops a second time.
        _duplicate = true;
        GetScene().Destroy(&Object());
        return;
    }
    instance = this;
    GetScene().KeepOnSceneChange(Object());
    for (KESSound& sound : sounds) {
        auto& source = Object().AddComponent<engine::AudioSource>();
        source.clip = sound.clip;
        source.volume = sound.volume;
        source.loop = sound.loop;
        sound.source = &source;
    }
}

void KESSoundManagement::Start() {
    if (_duplicate) return;
    for (KESSound& sound : sounds)
        if (sound.loop && sound.source) sound.source->Play();
}

void KESSoundManagement::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the manager that stays.
    if (instance == this) instance = nullptr;
}

void KESSoundManagement::Play(const std::string& name) {
    for (KESSound& sound : sounds) {
        if (sound.name != name) continue;
        // A matching entry without a live source ends the search silently; the warning is for
        // unknown names.
        if (sound.source) sound.source->Play();
        return;
    }
    engine::Log::Warning("Sound: " + name + " is not found");
}

std::string_view KESSoundManagement::ClipName(std::string_view clip) {
    const auto slash = clip.rfind('/');
    // The result points into the caller's text and must not outlive it. A name ending in '/' gives
    // an empty result.
    return slash == std::string_view::npos ? clip : clip.substr(slash + 1);
}

bool KESSoundManagement::LoadTable(const std::string& resource, std::vector<KESSound>& out) {
    json document;
    if (!engine::Resources::LoadJson(resource, document)) {
        // FromJson clears the list itself, but it is not reached when loading fails.
        out.clear();
        return false;
    }
    return FromJson(document, resource, out);
}

bool KESSoundManagement::FromJson(const json& document, const std::string& origin, std::vector<KESSound>& out) {
    out.clear();
    auto fail = [&](const std::string& where, const std::string& problem) {
        engine::Log::Error(origin + ": " + where + ": " + problem);
    };
    // A document that is not an object yields end(), so the test below stops before the iterator
    // is read.
    const auto list = document.is_object() ? document.find("sounds") : document.end();
    if (list == document.end() || !list->is_array()) {
        fail("sounds", "must be a list of sounds");
        return false;
    }
    // One bad entry turns the result false, yet the good ones are still stored, so false does not
    // mean an empty list.
    bool ok = true;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        const std::string where = "sounds[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            fail(where, "must be an object");
            ok = false;
            continue;
        }
        KESSound sound;
        engine::JsonFields fields(entry, [&](const std::string& field, const std::string& problem) {
            // Builds paths such as "sounds[2].volume", counted from 0.
            fail(where + "." + field, problem);
        });
        auto text = [&](const char* key, std::string& field) {
            if (!fields.Required(key) || !fields.Read(key, field)) return;
            if (field.empty()) fields.Fail(key, "must not be empty");
        };
        text("name", sound.name);
        text("clip", sound.clip);
        // Unlike name and clip, these are not required; KESSound's initial values stand where
        // nothing is read.
        fields.Read("volume", sound.volume);
        fields.Read("pitch", sound.pitch);
        fields.Read("loop", sound.loop);
        fields.Read("playAwake", sound.playAwake);
        for (const std::string& key : fields.Unknown())
            engine::Log::Warning(origin + ": " + where + ": unknown field \"" + key + "\" is ignored");
        // Asked after all reads, so every field problem of the entry is logged before it is
        // dropped.
        const bool good = fields.Ok();
        if (good)
            out.push_back(std::move(sound));
        else
            ok = false;
    }
    return ok;
}

void KESSoundManagement::Register() {
    engine::ComponentRegistry::Register<KESSoundManagement>(
        "KESSoundManagement", [](KESSoundManagement& manager, engine::FieldReader& r) {
            const json* value = r.Raw("sounds");
            if (!value) return;
            if (value->is_string()) {
                LoadTable(value->get<std::string>(), manager.sounds);
            } else if (value->is_array()) {
                // Wraps the bare list in an object with the one key "sounds", the shape FromJson
                // expects, so both forms share the same checks.
                FromJson(json{{"sounds", *value}}, r.Origin(), manager.sounds);
            } else {
                r.Fail("sounds", "must name a sound table or list the sounds");
            }
        });
}
