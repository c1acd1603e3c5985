#pragma once
// Setting an unreadable file aside: it is renamed to "<file>.corrupt" (or
// ".corrupt.1", ".corrupt.2", ... when taken), so that nothing written
// afterwards replaces it.
#include <filesystem>
#include <string>

namespace engine {

// The first of "<file>.corrupt", "<file>.corrupt.1", ... that names nothing,
// or one that cannot be looked at (a rename then says why); empty when all are taken.
std::filesystem::path FreeAsideName(const std::filesystem::path& file);

// Renames `file` aside and logs a warning naming both, prefixed by `owner`
// and saying `reason`. Answers the new path, or empty (with the reason in
// `problem`) when the file could not be moved.
std::filesystem::path KeepFileAside(const std::filesystem::path& file, const std::string& owner,
                                    const std::string& reason, std::string& problem);

}  // namespace engine
