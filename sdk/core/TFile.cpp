/*
 * Turns a name into a path under the data folder: "Sdk/Data" gains ".txt", "notes.txt" stays. If
 * the folder cannot be made, a warning is logged and the path still returned.
 */
#include "sdk/core/TFile.h"

#include "platform/Application.h"
#include "sdk/core/CoreLogger.h"

std::filesystem::path TFile::Path() const {
    std::string name = _name;
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".txt") != 0) name += ".txt";
    std::filesystem::path path = engine::Application::DataFolder() / "data" / name;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) CoreLogger::Warning("cannot create the folder " + path.parent_path().string() + ": " + ec.message());
    return path;
}
