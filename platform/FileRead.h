#pragma once
// Reading a whole file with a size limit: a file is read only up to what its
// kind may hold, so a huge file, a device that never ends (/dev/zero) or a
// folder given by mistake gives a clear reason instead of exhausting memory.
//
//     const engine::FileRead read = engine::ReadFileLimited(path, 64 * 1024);
//     if (!read.Ok()) Log::Error(path.string() + ": " + read.error);  // "is a folder", ...
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

enum class FileReadStatus {
    Ok,
    Missing,   // no such file (a dangling link too)
    NotAFile,  // a folder
    TooLarge,  // more bytes than the limit
    Failed,    // could not be opened or read (permissions, a link loop, a read error)
};

struct FileRead {
    FileReadStatus status = FileReadStatus::Failed;
    std::string text;   // the file's bytes, when read
    std::string error;  // why it was not read, as "is a folder"; empty when read

    bool Ok() const { return status == FileReadStatus::Ok; }
};

// Reads all of `file` when it holds at most `maxBytes` bytes. Anything that
// can be opened and read is accepted (a pipe or a device too); reading stops
// at the first byte past the limit. Never throws.
FileRead ReadFileLimited(const std::filesystem::path& file, std::size_t maxBytes);

// A size as a message shows it: "64 KiB", "8 MiB", "1000 bytes".
std::string ByteSize(std::size_t bytes);

}  // namespace engine
