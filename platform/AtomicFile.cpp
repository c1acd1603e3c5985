/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target. The
 * order carries the promise: all the bytes are written and synced before the rename, so the file's
 * name never stands for half a text, and the folder is synced after it. A failed write or rename
 * removes the temporary file and reports the reason.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {
std::string Reason(int error) { return std::strerror(error); }

int CreateExclusive(const fs::path& path, unsigned mode) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
}

// write may take only part of the text or be interrupted by a signal, so it is called until done
// reaches the full size.
bool WriteAll(int fd, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

// Makes the rename itself durable. A folder that cannot be synced (some
// file systems refuse) leaves the write as good as the rename made it.
void SyncFolder(const fs::path& folder) {
    // A bare file name such as "a.json" has an empty parent folder, which here means the current
    // one.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

bool WriteFileAtomically(const fs::path& file, std::string_view text, std::string& problem,
                         const AtomicWriteOptions& options) {
    const fs::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            problem = "cannot create the folder " + folder.string() + ": " + ec.message();
            return false;
        }
    }
    fs::path temporary = file;
    temporary += ".tmp";
    int fd = CreateExclusive(temporary, options.mode);
    // Left by a write that never finished, or planted: the entry goes, not what it may point at.
    if (fd < 0 && errno == EEXIST && ::unlink(temporary.c_str()) == 0) fd = CreateExclusive(temporary, options.mode);
    if (fd < 0) {
        problem = "cannot create " + temporary.string() + ": " + Reason(errno);
        return false;
    }
    bool ok = WriteAll(fd, text);
    // Saved at once, since close and unlink may change errno before the message is made.
    int error = errno;
    if (ok && ::fsync(fd) != 0) ok = false, error = errno;
    // The descriptor is closed after a failure too, but the first error is the one reported.
    if (::close(fd) != 0 && ok) ok = false, error = errno;
    if (!ok) {
        ::unlink(temporary.c_str());
        problem = "cannot write " + temporary.string() + ": " + Reason(error);
        return false;
    }
    if (options.beforeRename) options.beforeRename();
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
        problem = "cannot replace " + file.string() + ": " + Reason(error);
        return false;
    }
    SyncFolder(folder);
    return true;
}

}  // namespace engine
