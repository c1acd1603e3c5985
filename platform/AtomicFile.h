#pragma once
// Writing a whole file or nothing. The text goes to "<file>.tmp", created
// exclusively (a link planted under that name is removed, never followed),
// reaches the disk, and is then renamed over the file: a reader sees the old
// text or the new one, also after a crash at any point.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct AtomicWriteOptions {
    // Permissions of the new file, before the umask: private by default.
    unsigned mode = 0600;
    // Called once the temporary file is on the disk, just before the rename;
    // tests stand a process killed at that moment there.
    std::function<void()> beforeRename;
};

// Creates the file's folder when it is missing. On failure returns false with
// `problem` saying what went wrong (naming the file); the target is untouched
// and no temporary file is left.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text, std::string& problem,
                         const AtomicWriteOptions& options = {});

}  // namespace engine
