/*
 * Gives a test a uniquely named folder, deleted with its TempDir object, and whole-file helpers
 * working in binary mode.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace testing_support {
namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "wriggle-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in pattern, so _path is taken from it
    // afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    _path = pattern;
}

TempDir::~TempDir() {
    // Passing ec keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(_path, ec);
}

void WriteFile(const fs::path& file, const std::string& text) {
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace testing_support
