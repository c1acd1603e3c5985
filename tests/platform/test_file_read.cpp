/*
 * Checks the status, text and error that ReadFileLimited gives for readable, oversized and
 * unreadable paths, and the wording of ByteSize, whose units also appear in the limit messages.
 * The first three tests build their files in a TempDir, read them with a limit in bytes and
 * compare the result's fields; the last calls ByteSize alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/FileRead.h"
#include "support/TempDir.h"

using engine::FileReadStatus;
using engine::ReadFileLimited;
using testing_support::TempDir;
using testing_support::WriteFile;

// The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9. An empty file passes
// even with a limit of 0.
TEST(FileRead, ReadsFilesUpToTheLimitAndRefusesOneByteMore) {
    TempDir dir;
    WriteFile(dir / "ten", "0123456789");
    WriteFile(dir / "empty", "");
    const struct {
        const char* file;
        std::size_t limit;
        FileReadStatus status;
        const char* text;
    } cases[] = {
        {"ten", 10, FileReadStatus::Ok, "0123456789"},
        {"ten", 9, FileReadStatus::TooLarge, ""},
        {"ten", 0, FileReadStatus::TooLarge, ""},
        {"empty", 0, FileReadStatus::Ok, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " limit " + std::to_string(c.limit));
        const auto read = ReadFileLimited(dir / c.file, c.limit);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.text, c.text);
        // Ok() and an empty error must agree in both directions, so a refusal without a reason
        // fails here too.
        EXPECT_EQ(read.Ok(), read.error.empty()) << read.error;
    }
    EXPECT_EQ(ReadFileLimited(dir / "ten", 9).error, "is larger than the limit of 9 bytes");
}

TEST(FileRead, SaysWhyAFileCannotBeRead) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    // The link names itself, so resolving it never ends and the system gives up with ELOOP, whose
    // text follows the colon in the expected error.
    std::filesystem::create_symlink("loop", dir / "loop");
    std::filesystem::create_symlink("nowhere", dir / "dangling");
    const struct {
        std::filesystem::path file;
        FileReadStatus status;
        const char* error;
    } cases[] = {
        {dir / "missing", FileReadStatus::Missing, "no such file"},
        {dir / "dangling", FileReadStatus::Missing, "no such file"},
        {dir / "folder", FileReadStatus::NotAFile, "is a folder, not a file"},
        {dir / "loop", FileReadStatus::Failed, "cannot be read: Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        const auto read = ReadFileLimited(c.file, 1024);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.error, c.error);
        EXPECT_TRUE(read.text.empty());
    }
}

TEST(FileRead, AHugeFileOrAnEndlessDeviceStopsAtTheLimit) {
    TempDir dir;
    // A sparse gigabyte without a line break: refused from its size, nothing read.
    {
        // The temporary stream closes at the end of this statement, so the byte is on disk before
        // the file is stretched to 1073741824 bytes.
        std::ofstream(dir / "huge").put('x');
        std::filesystem::resize_file(dir / "huge", std::uintmax_t(1) << 30);
    }
    const auto huge = ReadFileLimited(dir / "huge", 64 * 1024);
    EXPECT_EQ(huge.status, FileReadStatus::TooLarge);
    EXPECT_EQ(huge.error, "is larger than the limit of 64 KiB");
    // A device reports no size and never ends: reading stops one byte past the limit.
    const auto zero = ReadFileLimited("/dev/zero", 1 << 20);
    EXPECT_EQ(zero.status, FileReadStatus::TooLarge);
    EXPECT_EQ(zero.error, "is larger than the limit of 1 MiB");
    EXPECT_TRUE(zero.text.empty());
}

TEST(FileRead, ByteSizesReadAsPeopleWriteThem) {
    EXPECT_EQ(engine::ByteSize(1), "1 byte");
    // Units step by 1024, so 1000 is still counted in bytes.
    EXPECT_EQ(engine::ByteSize(1000), "1000 bytes");
    EXPECT_EQ(engine::ByteSize(64 * 1024), "64 KiB");
    EXPECT_EQ(engine::ByteSize(8u << 20), "8 MiB");
    EXPECT_EQ(engine::ByteSize(std::size_t(2) << 30), "2 GiB");
}
