#pragma once
// The size an SVG picture declares, read from the text of its root <svg>
// element without drawing it: `width` and `height` (plain numbers, px, or the
// absolute units pt, pc, mm, cm, in at 96 dots per inch), or where either is
// missing or relative (%, em, ex), the viewBox's width and height. Pure text
// work: no SDL.
#include <optional>
#include <string>
#include <string_view>

namespace engine::sdl {

struct SvgSize {
    double width = 0;
    double height = 0;
};

// The largest side a picture may declare; anything larger is refused as
// malformed rather than believed (the drawn sizes are capped separately).
inline constexpr double MaxDeclaredSvgSide = 1.0e6;

// The declared size, or nullopt with `problem` (when given) saying what is
// missing or wrong: no <svg> element, no usable width/height or viewBox, a
// size that is zero, negative, not finite or above MaxDeclaredSvgSide.
std::optional<SvgSize> ReadSvgSize(std::string_view text, std::string* problem = nullptr);

}  // namespace engine::sdl
