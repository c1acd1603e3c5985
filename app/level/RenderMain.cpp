// wriggle-level-render: the level tool's render command, on its own (the one
// part of the tool that links SDL). wriggle-level render runs it.
#include "app/level/LevelTool.h"

int main(int argc, char** argv) {
    static const std::vector<level_tool::Subcommand> table = {
        {"render", level_tool::kRenderUsage, level_tool::kRenderSummary, &level_tool::RunRender}};
    return level_tool::Run(argc, argv, table);
}
