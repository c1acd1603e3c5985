#pragma once
// The SDK's small helpers: the common prefix of the custom event names, the
// authoring paths of the settings files, the cleaning of a placement before
// it becomes part of an event name, and the tablet test.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Application.h"

namespace TSDK {

class TSDKServices {
public:
    static constexpr const char* EVENT_PREFIX = "tessel_game_";

    // Where the authoring tools keep the settings files: the data folder +
    // "/1_TSDK/Resources/<name>.json". Worked out on first use.
    static const std::filesystem::path& APPS_FLYER_CONFIG_PATH();
    static const std::filesystem::path& IRON_SOURCE_CONFIG_PATH();
    static const std::filesystem::path& MAX_CONFIG_PATH();

    // Whether the text holds a space (U+0020; other white space does not count).
    static bool IsContainWhiteSpace(std::string_view str);

    // One part of an event name: empty gives "not_specified"; otherwise lower
    // case, trimmed of white space at both ends, spaces turned into "_"; a
    // result holding anything but letters, digits and "_" gives "invalid_name".
    // Letters and digits are the ASCII ones: event names are plain ASCII.
    static std::string ValidateEventName(std::string_view eventName);

    // A tablet: the screen's longer side is 800 pixels or more, the game runs
    // on Android or iOS, and the diagonal (pixels over dots per inch, in
    // single precision) is 6.5 inches or more. 0 dots per inch makes the
    // diagonal infinite.
    static bool IsTablet();
    static bool IsTablet(int width, int height, float dpi, engine::RuntimePlatform platform);
};

}  // namespace TSDK
