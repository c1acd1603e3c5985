// The size an SVG picture of the content declares, read from its text.
#include <cmath>
#include <string>

#include "FuzzSupport.h"
#include "platform/sdl/SvgSize.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    const auto svg = engine::sdl::ReadSvgSize(fuzz::Text(data, size), &problem);
    // A refusal has to come with a reason: no size and an empty problem text fails the check.
    if (!svg) {
        fuzz::Check(!problem.empty(), "a refused picture names no problem");
        return 0;
    }
    // Zero and negative sides fail, while a side of exactly MaxDeclaredSvgSide passes, since the
    // upper bound is inclusive.
    fuzz::Check(std::isfinite(svg->width) && std::isfinite(svg->height) && svg->width > 0 && svg->height > 0 &&
                    svg->width <= engine::sdl::MaxDeclaredSvgSide && svg->height <= engine::sdl::MaxDeclaredSvgSide,
                "a declared size that is no size was accepted");
    return 0;
}
