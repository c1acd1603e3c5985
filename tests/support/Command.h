#pragma once
// Runs a command line through the shell, for tests of the command-line tools.
#include <string>

namespace testing_support {

struct CommandRun {
    int status = -1;  // the exit status; -1 when it did not run or did not exit
    std::string out;  // standard output and standard error together
};

CommandRun RunCommand(const std::string& command);

}  // namespace testing_support
