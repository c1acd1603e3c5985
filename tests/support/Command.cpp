/*
 * Runs a shell command through a pipe, reading its output to the end before collecting its exit
 * status.
 */
#include "support/Command.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace testing_support {

CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
    const int wait = ::pclose(pipe);
    // A command killed by a signal has no exit code, so it reports -1.
    run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    return run;
}

}  // namespace testing_support
