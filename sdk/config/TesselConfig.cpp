#include "sdk/config/TesselConfig.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>

#include "sdk/config/ConfigJson.h"
#include "sdk/config/ConfigText.h"
#include "sdk/core/CoreLogger.h"
#include "sdk/core/TData.h"

using nlohmann::json;

namespace {
struct Registry {
    std::mutex mutex;
    std::vector<std::pair<std::type_index, std::function<std::shared_ptr<TesselConfig>()>>> classes;
    std::map<std::type_index, std::shared_ptr<TesselConfig>> configs;
    std::optional<std::vector<ConfigObject>> testing;
    std::optional<std::string> running;
    bool inited = false;
};
Registry& R() {
    static Registry registry;
    return registry;
}
// Building the registry and applying answers, one at a time.
std::recursive_mutex g_applyMutex;

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (auto& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}
}  // namespace

void TesselConfig::Register(std::type_index type, std::function<std::shared_ptr<TesselConfig>()> make) {
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    for (const auto& c : r.classes)
        if (c.first == type) return;
    r.classes.emplace_back(type, std::move(make));
}

std::shared_ptr<TesselConfig> TesselConfig::Find(std::type_index type) {
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    auto it = r.configs.find(type);
    return it == r.configs.end() ? nullptr : it->second;
}

void TesselConfig::InitConfig() {
    std::lock_guard apply(g_applyMutex);
    Registry& r = R();
    {
        std::lock_guard lock(r.mutex);
        if (r.inited) return;
    }
    UpdateFromNet = ExecState::Processing;
    {
        std::lock_guard lock(r.mutex);
        for (const auto& [type, make] : r.classes)
            if (!r.configs.count(type)) r.configs[type] = make();
    }
    if (std::optional<std::string> stored = TData::Instance().GetText(Config)) {
        ReceiveConfig answer;
        std::string error;
        if (ReceiveConfig::Parse(*stored, std::string("the stored \"") + Config + "\"", answer, error)) {
            UpdateFromReceivedConfigObjList(answer.Configs);
            SetRunningAbTesting(answer.RunningAbTesting);
        } else {
            CoreLogger::Warning("TesselConfig: " + error + "; the records keep their defaults");
        }
    }
    std::lock_guard lock(r.mutex);
    r.inited = true;
}

bool TesselConfig::WriteField(const FieldPointer& field, const std::string& jsonValue) {
    const json value = config_json::Read<json>(jsonValue);
    if (value.is_discarded() || value.is_null()) return false;
    if (auto* text = std::get_if<std::string*>(&field)) {
        if (value.is_string())
            **text = value.get<std::string>();
        else
            **text = config_json::Dump(value);
        return true;
    }
    if (auto* number = std::get_if<int*>(&field)) {
        if (value.is_boolean()) {
            **number = value.get<bool>() ? 1 : 0;
            return true;
        }
        if (value.is_number_integer()) {
            if (value.is_number_unsigned()) {
                if (value.get<unsigned long long>() > unsigned(std::numeric_limits<int>::max())) return false;
            } else {
                long long v = value.get<long long>();
                if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
            }
            **number = value.get<int>();
            return true;
        }
        if (value.is_number_float()) {
            // Halves go to the even neighbour, as the platform's conversion does.
            double d = std::nearbyint(value.get<double>());
            if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())) return false;
            **number = int(d);
            return true;
        }
        if (value.is_string()) return config_text::ParseInt32(value.get<std::string>(), **number);
        return false;
    }
    if (auto* flag = std::get_if<bool*>(&field)) {
        if (value.is_boolean()) {
            **flag = value.get<bool>();
            return true;
        }
        if (value.is_number()) {
            **flag = value.get<double>() != 0.0;
            return true;
        }
        if (value.is_string()) {
            const std::string t = Lower(config_text::Trim(value.get<std::string>()));
            if (t != "true" && t != "false") return false;
            **flag = t == "true";
            return true;
        }
        return false;
    }
    if (auto* real = std::get_if<double*>(&field)) {
        if (value.is_number()) {
            **real = value.get<double>();
            return true;
        }
        if (value.is_boolean()) {
            **real = value.get<bool>() ? 1.0 : 0.0;
            return true;
        }
        if (value.is_string()) return config_text::ParseDouble(value.get<std::string>(), **real);
        return false;
    }
    return false;
}

void TesselConfig::UpdateFromReceivedConfigObjList(const std::vector<ReceiveConfigObject>& configObjects) {
    std::lock_guard apply(g_applyMutex);
    std::vector<std::shared_ptr<TesselConfig>> instances;
    {
        Registry& r = R();
        std::lock_guard lock(r.mutex);
        for (const auto& [type, make] : r.classes)
            if (auto it = r.configs.find(type); it != r.configs.end()) instances.push_back(it->second);
    }
    for (const auto& instance : instances) {
        std::vector<Field> fields = instance->Fields();
        for (const ReceiveConfigObject& object : configObjects)
            for (const Field& field : fields)
                if (object.Name == field.name && !WriteField(field.pointer, object.Value))
                    CoreLogger::Warning("TesselConfig: the value of \"" + object.Name +
                                        "\" does not fit its field; skipped");
    }
    std::vector<ConfigObject> testing;
    for (const ReceiveConfigObject& object : configObjects)
        if (object.AbTesting) testing.push_back({object.Name, object.Value});
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    r.testing = std::move(testing);
}

std::optional<std::vector<ConfigObject>> TesselConfig::TestingConfigs() {
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    return r.testing;
}

std::optional<std::string> TesselConfig::RunningAbTesting() {
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    return r.running;
}

void TesselConfig::SetRunningAbTesting(std::optional<std::string> running) {
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    r.running = std::move(running);
}

void TesselConfig::ResetForNewRun() {
    std::lock_guard apply(g_applyMutex);
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    r.configs.clear();
    r.testing.reset();
    r.running.reset();
    r.inited = false;
    UpdateFromNet = ExecState::NotStarted;
}
