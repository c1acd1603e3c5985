/*
 * Maps renderer names to choices and back, and answers the two questions an automatic choice rests
 * on: whether OpenGL runs on a software rasteriser, and whether the machine shows a GPU.
 */
#include "platform/sdl/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace engine::sdl {

std::optional<RendererChoice> ParseRendererChoice(std::string_view text) {
    if (text == "software") return RendererChoice::Software;
    if (text == "accelerated") return RendererChoice::Accelerated;
    if (text == "auto") return RendererChoice::Automatic;
    return std::nullopt;
}

const char* ToString(RendererChoice choice) {
    switch (choice) {
        case RendererChoice::Software: return "software";
        case RendererChoice::Accelerated: return "accelerated";
        case RendererChoice::Automatic: break;
    }
    return "auto";
}

bool IsSoftwareRasteriser(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // A match anywhere in the lowered string is enough, so "Mesa LLVMPIPE" counts; an empty string
    // gives false.
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

bool HasGpuDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    // Passing ec turns a missing folder into an empty range instead of an exception, so the answer
    // is then false.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) return true;
    }
    return false;
#else
    return true;
#endif
}

}  // namespace engine::sdl
