/*
 * Holds the one scratch path that also marks whether Init has run: it starts empty, is set once
 * the folder exists, and is what Scratch returns and the exit handler deletes.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace fuzz {
namespace {
std::filesystem::path g_scratch;

void RemoveScratch() {
    std::error_code ignored;
    if (!g_scratch.empty()) std::filesystem::remove_all(g_scratch, ignored);
}
}  // namespace

void Init() {
    if (!g_scratch.empty()) return;
    engine::Log::SetEcho(false);
    engine::Log::SetKeep(false);
    std::string folder = (std::filesystem::temp_directory_path() / "wriggle-fuzz-XXXXXX").string();
    if (!::mkdtemp(folder.data())) Fail("no scratch folder");
    g_scratch = folder;
    // Registered once the folder exists and before the engine starts, so a normal exit removes it.
    // The abort in Fail runs no exit handlers, so a run that ends there leaves its folder on disk.
    std::atexit(RemoveScratch);
    engine::ApplicationOptions options;
    options.contentFolder = WRIGGLE_FUZZ_CONTENT_DIR;
    options.dataFolder = g_scratch / "data";
    options.language = "en";
    if (!engine::Application::Init(options)) Fail("the engine did not start");
}

const std::filesystem::path& Scratch() { return g_scratch; }

bool ReadJson(const std::uint8_t* data, std::size_t size, nlohmann::json& out) {
    return engine::Resources::ParseJson(std::string(Text(data, size)), "fuzz", out);
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

}  // namespace fuzz
