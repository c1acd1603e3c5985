#pragma once
// A file of the SDK in the "data" folder of the application's data folder:
// TFile("Sdk/Data") is <data folder>/data/Sdk/Data.txt (".txt" is added
// unless the name ends with it). Path() creates the file's folder.
#include <filesystem>
#include <string>

class TFile {
public:
    explicit TFile(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }
    std::filesystem::path Path() const;

private:
    std::string _name;
};
