#include "sdk/core/CoreLogger.h"

#include "platform/Log.h"

std::string CoreLogger::Tint(std::string_view message) {
    return std::string("<color=") + Colour + "> " + std::string(message) + " </color>";
}

void CoreLogger::Info(std::string_view message) { engine::Log::Info(Tint(message)); }
void CoreLogger::Warning(std::string_view message) { engine::Log::Warning(Tint(message)); }
void CoreLogger::Error(std::string_view message) { engine::Log::Error(message); }

void CoreLogger::Error(const std::exception& error) {
    engine::Log::Error(error.what());
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        Error(inner);
    } catch (...) {
        engine::Log::Error("an error of unknown type");
    }
}
