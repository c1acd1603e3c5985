#pragma once
// The SDK's log lines, tinted with the SDK's colour: information and warnings
// go out as "<color=#ecbd77> message </color>".
#include <exception>
#include <string>
#include <string_view>

struct CoreLogger {
    static constexpr const char* Colour = "#ecbd77";

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    // An error that wraps others (std::nested_exception) is logged once for
    // each error of the chain, outermost first.
    static void Error(const std::exception& error);

    // The tinted text of a line.
    static std::string Tint(std::string_view message);
};
