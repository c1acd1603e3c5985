// wriggle-level render: hands the command to wriggle-level-render, the part of
// the tool that draws (and links SDL), so that every other command starts as
// a plain program.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/level/LevelTool.h"
#include "platform/Application.h"

namespace level_tool {

int RunRenderHelper(const Arguments& arguments) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return BadInput("render: can not find where wriggle-level is (" + ec.message() + ")");
    const std::filesystem::path helper = self.parent_path() / kRenderExecutable;
    std::vector<std::string> args = {helper.string(), "--content-dir",
                                     engine::Application::ContentFolder().string(), "render"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    ::execv(helper.c_str(), argv.data());
    std::fprintf(stderr, "wriggle-level: render: %s can not be started: %s\n", helper.c_str(), std::strerror(errno));
    return kExitFailed;
}

}  // namespace level_tool
