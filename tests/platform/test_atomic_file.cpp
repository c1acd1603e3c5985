/*
 * Checks that WriteFileAtomically either replaces its target whole or fails and leaves the folder
 * as it was. Each case gets a new TempDir, plants files or links in it, makes one write and then
 * looks at what is on disk. The first test covers success with something already under the
 * temporary name, the second covers failure, its message and the absence of leftovers.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "platform/AtomicFile.h"
#include "support/TempDir.h"

using engine::WriteFileAtomically;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;
namespace fs = std::filesystem;

namespace {
// Uses lstat, so a link would report its own bits and not its target's. A failed call gives 0,
// which matches neither mode under test.
unsigned ModeOf(const fs::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
}
}  // namespace

TEST(AtomicFile, TheTemporaryFileIsMadeAfreshAndNeverThroughALink) {
    const struct {
        const char* name;
        std::function<void(const TempDir&)> plant;  // something already under "store.json.tmp"
    } cases[] = {
        {"nothing", [](const TempDir&) {}},
        {"a link to another file", [](const TempDir& d) { fs::create_symlink(d / "victim", d / "store.json.tmp"); }},
        {"a link to nowhere", [](const TempDir& d) { fs::create_symlink(d / "made", d / "store.json.tmp"); }},
        {"a write killed before its rename", [](const TempDir& d) { WriteFile(d / "store.json.tmp", "half"); }},
    };
    // A fixed mask keeps the result independent of the caller's: 022 clears no bit of 0600 or
    // 0644.
    const ::mode_t umask = ::umask(022);
    for (const auto& c : cases) {
        for (unsigned mode : {0600u, 0644u}) {
            SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(mode));
            TempDir dir;
            WriteFile(dir / "victim", "keep");
            WriteFile(dir / "store.json", "old");
            c.plant(dir);
            std::string problem;
            engine::AtomicWriteOptions options;
            options.mode = mode;
            ASSERT_TRUE(WriteFileAtomically(dir / "store.json", "new", problem, options)) << problem;
            EXPECT_EQ(ReadFile(dir / "store.json"), "new");
            EXPECT_FALSE(fs::is_symlink(dir / "store.json"));
            EXPECT_EQ(ModeOf(dir / "store.json"), mode);
            EXPECT_EQ(ReadFile(dir / "victim"), "keep");
            EXPECT_FALSE(fs::exists(dir / "made"));
            // symlink_status looks at the link itself; plain exists() would follow a link to
            // nowhere and call it absent.
            EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "store.json.tmp")));
        }
    }
    ::umask(umask);
}

TEST(AtomicFile, AFailedWriteSaysWhyAndLeavesTheTargetAsItWas) {
    const struct {
        const char* name;
        const char* target;  // under the test folder
        const char* reason;
    } cases[] = {
        {"a folder that is a file", "plain/store.json", "cannot create the folder"},
        {"a target that is a folder", "full/store.json", "cannot replace"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFile(dir / "plain", "a file");
        // The file inside makes store.json a non-empty folder, which a rename cannot replace with
        // a file.
        WriteFile(dir / "full/store.json/inside", "kept");
        std::string problem;
        EXPECT_FALSE(WriteFileAtomically(dir / c.target, "new", problem));
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
        EXPECT_NE(problem.find((dir / c.target).parent_path().string()), std::string::npos) << problem;
        EXPECT_EQ(ReadFile(dir / "full/store.json/inside"), "kept");
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / (std::string(c.target) + ".tmp"))));
    }
}
