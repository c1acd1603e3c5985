/*
 * Loads a whole file into memory under a byte limit and turns each failure into a status and a
 * phrase. The file is opened first and examined through its descriptor, so the checks and the
 * reads concern the same file. Descriptor closes it on every return path.
 */
#include "platform/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

FileRead Failure(FileReadStatus status, std::string error) {
    FileRead read;
    read.status = status;
    read.error = std::move(error);
    return read;
}

FileRead FromErrno(int error) {
    if (error == ENOENT) return Failure(FileReadStatus::Missing, "no such file");
    if (error == EISDIR) return Failure(FileReadStatus::NotAFile, "is a folder, not a file");
    return Failure(FileReadStatus::Failed, std::string("cannot be read: ") + std::strerror(error));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _fd; }

private:
    int _fd;
};

}  // namespace

std::string ByteSize(std::size_t bytes) {
    // A larger unit is used only when it divides exactly, so the text never rounds: 65536 gives
    // "64 KiB", but 1536 gives "1536 bytes".
    constexpr std::size_t kKiB = 1024, kMiB = kKiB * 1024, kGiB = kMiB * 1024;
    if (bytes >= kGiB && bytes % kGiB == 0) return std::to_string(bytes / kGiB) + " GiB";
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

FileRead ReadFileLimited(const std::filesystem::path& file, std::size_t maxBytes) {
    const std::string tooLarge = "is larger than the limit of " + ByteSize(maxBytes);
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) return FromErrno(errno);

    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) return FromErrno(errno);
    // Opening a folder read-only succeeds on POSIX systems, so it has to be recognised here.
    if (S_ISDIR(info.st_mode)) return FromErrno(EISDIR);
    if (S_ISREG(info.st_mode) && info.st_size >= 0 && std::uintmax_t(info.st_size) > maxBytes)
        return Failure(FileReadStatus::TooLarge, tooLarge);

    // Read in pieces: the size a file reports is not trusted (it may grow, and
    // devices and pipes report none), so the limit is checked as bytes arrive.
    FileRead read;
    std::string& text = read.text;
    constexpr std::size_t kPiece = 64 * 1024;
    // The size check above has already bounded this reservation by maxBytes.
    if (S_ISREG(info.st_mode) && info.st_size > 0) text.reserve(std::size_t(info.st_size));
    char piece[kPiece];
    for (;;) {
        // One byte past the limit tells a file that is over it.
        const std::size_t left = maxBytes - text.size();
        // `left` cannot wrap below zero, as the loop returns once the text passes the limit. With
        // a limit of 100 and 100 bytes held, `left` is 0 and one byte is asked for: getting none
        // means the file fits, getting one means it is too large.
        const ssize_t got = ::read(fd.Get(), piece, left >= kPiece ? kPiece : left + 1);
        if (got < 0) {
            // A signal interrupted the read before any data came; nothing is lost by trying again.
            if (errno == EINTR) continue;
            return FromErrno(errno);
        }
        if (got == 0) break;
        text.append(piece, std::size_t(got));
        if (text.size() > maxBytes) return Failure(FileReadStatus::TooLarge, tooLarge);
    }
    read.status = FileReadStatus::Ok;
    return read;
}

}  // namespace engine
