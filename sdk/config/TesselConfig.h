#pragma once
// Remotely tunable configuration records. A record derives from TesselConfig
// and lists its fields by name; values the A/B-testing gateway sends under a
// field's exact name are converted to the field's type and written into it.
// The registry holds one instance of every registered record class.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include "sdk/config/ConfigObject.h"
#include "sdk/core/ExecState.h"
#include "sdk/core/TEvent.h"

class TesselConfig {
public:
    virtual ~TesselConfig() = default;

    using FieldPointer = std::variant<std::string*, int*, bool*, double*>;
    struct Field {
        const char* name;
        FieldPointer pointer;
    };
    // The record's fields, by the names the gateway uses.
    virtual std::vector<Field> Fields() = 0;

    static constexpr const char* Config = "TESSEL_CONFIG";
    static inline std::atomic<ExecState> UpdateFromNet{ExecState::NotStarted};
    // Raised on the main thread after a successful exchange.
    static inline TEvent OnUpdateFromNet;

    // The registered instance of T (building the registry first), or, for a
    // class nobody registered, a new instance of its own.
    template <class T>
    static std::shared_ptr<T> Instance() {
        InitConfig();
        if (auto found = Find(typeid(T))) return std::static_pointer_cast<T>(found);
        return std::make_shared<T>();
    }

    // The registration list of record classes, each made once by InitConfig.
    template <class T>
    static void Register() {
        Register(typeid(T), [] { return std::shared_ptr<TesselConfig>(std::make_shared<T>()); });
    }
    static void Register(std::type_index type, std::function<std::shared_ptr<TesselConfig>()> make);

    // Builds the registry and applies the answer stored by the last
    // successful exchange (TData "TESSEL_CONFIG"); nothing after the first run.
    static void InitConfig();

    // Writes every received value into the fields of that name of every
    // record, then keeps the A/B-tested ones as TestingConfigs.
    static void UpdateFromReceivedConfigObjList(const std::vector<ReceiveConfigObject>& configObjects);

    // The received values marked as A/B-tested (absent before any answer).
    static std::optional<std::vector<ConfigObject>> TestingConfigs();
    // The running A/B test as received (absent before any answer names one).
    static std::optional<std::string> RunningAbTesting();
    static void SetRunningAbTesting(std::optional<std::string> running);

    // Writes one JSON value (as text) into a field, converting it to the
    // field's type. False, leaving the field as it was, when it does not convert.
    static bool WriteField(const FieldPointer& field, const std::string& jsonValue);

    // Forgets the registry, its instances and the A/B-testing state (a new
    // run of the game); the registration list stays.
    static void ResetForNewRun();

private:
    static std::shared_ptr<TesselConfig> Find(std::type_index type);
};
