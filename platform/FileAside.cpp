/*
 * Moves a file out of the way under a free name beside it. Success gives the new path and a logged
 * warning; failure gives an empty path with the reason in `problem`.
 */
#include "platform/FileAside.h"

#include <sys/stat.h>

#include "platform/Log.h"

namespace engine {
namespace fs = std::filesystem;

fs::path FreeAsideName(const fs::path& file) {
    for (int i = 0; i < 1000; ++i) {
        fs::path aside = file;
        aside += i == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(i);
        struct stat st {};
        // lstat looks at a link itself, so a dangling link still counts as a taken name; stat
        // would report it as absent and the rename would replace it.
        if (::lstat(aside.c_str(), &st) != 0) return aside;
    }
    return {};
}

fs::path KeepFileAside(const fs::path& file, const std::string& owner, const std::string& reason,
                       std::string& problem) {
    const fs::path aside = FreeAsideName(file);
    if (aside.empty()) {
        problem = "there is no free name to set " + file.string() + " aside";
        return {};
    }
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        problem = file.string() + " could not be set aside as " + aside.string() + " (" + ec.message() + ")";
        return {};
    }
    Log::Warning(owner + ": " + file.string() + " is unreadable (" + reason + "); kept as " + aside.string() +
                 " and starting empty");
    return aside;
}

}  // namespace engine
