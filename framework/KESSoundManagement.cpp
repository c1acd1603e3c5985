#include "framework/KESSoundManagement.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Template.h"

using nlohmann::json;

void KESSoundManagement::Awake() {
    if (instance && instance != this) {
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
    if (instance == this) instance = nullptr;
}

void KESSoundManagement::Play(const std::string& name) {
    for (KESSound& sound : sounds) {
        if (sound.name != name) continue;
        if (sound.source) sound.source->Play();
        return;
    }
    engine::Log::Warning("Sound: " + name + " is not found");
}

std::string_view KESSoundManagement::ClipName(std::string_view clip) {
    const auto slash = clip.rfind('/');
    return slash == std::string_view::npos ? clip : clip.substr(slash + 1);
}

bool KESSoundManagement::LoadTable(const std::string& resource, std::vector<KESSound>& out) {
    json document;
    if (!engine::Resources::LoadJson(resource, document)) {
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
    const auto list = document.is_object() ? document.find("sounds") : document.end();
    if (list == document.end() || !list->is_array()) {
        fail("sounds", "must be a list of sounds");
        return false;
    }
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
        bool good = true;
        auto text = [&](const char* key, std::string& field, bool required) {
            auto it = entry.find(key);
            if (it == entry.end()) {
                if (required) fail(where + "." + key, "is missing"), good = false;
            } else if (!it->is_string() || it->get<std::string>().empty()) {
                fail(where + "." + key, "must be a non-empty text"), good = false;
            } else {
                field = it->get<std::string>();
            }
        };
        auto number = [&](const char* key, float& field) {
            auto it = entry.find(key);
            if (it == entry.end()) return;
            if (!it->is_number()) return fail(where + "." + key, "must be a number"), void(good = false);
            field = it->get<float>();
        };
        auto flag = [&](const char* key, bool& field) {
            auto it = entry.find(key);
            if (it == entry.end()) return;
            if (!it->is_boolean()) return fail(where + "." + key, "must be true or false"), void(good = false);
            field = it->get<bool>();
        };
        text("name", sound.name, true);
        text("clip", sound.clip, true);
        number("volume", sound.volume);
        number("pitch", sound.pitch);
        flag("loop", sound.loop);
        flag("playAwake", sound.playAwake);
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            static const char* kKnown[] = {"name", "clip", "volume", "pitch", "loop", "playAwake"};
            if (std::find(std::begin(kKnown), std::end(kKnown), it.key()) == std::end(kKnown))
                engine::Log::Warning(origin + ": " + where + ": unknown field \"" + it.key() + "\" is ignored");
        }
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
                FromJson(json{{"sounds", *value}}, r.Origin(), manager.sounds);
            } else {
                r.Fail("sounds", "must name a sound table or list the sounds");
            }
        });
}
