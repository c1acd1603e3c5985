#pragma once
// A fresh temporary folder for one test, removed afterwards.
#include <filesystem>

namespace testing_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return _path / p; }

private:
    std::filesystem::path _path;
};

// Writes text to a file (creating folders), for fixtures.
void WriteFile(const std::filesystem::path& file, const std::string& text);
std::string ReadFile(const std::filesystem::path& file);

}  // namespace testing_support
