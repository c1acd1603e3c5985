#pragma once
// How the board's pieces look to players who see colour differently: the
// three dichromacies (protanopia, deuteranopia, tritanopia, full severity,
// simulated in linear RGB with Machado, Oliveira and Fernandes' matrices) and
// plain grayscale (luminance), and how far apart two colours are (CIE76
// delta E in CIELAB, D65). Standard library only.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace colours {

struct Rgb {
    double r = 0, g = 0, b = 0;  // sRGB, 0..1
};

enum class Vision { Normal, Grayscale, Protanopia, Deuteranopia, Tritanopia };
inline constexpr std::array<Vision, 5> kVisions{Vision::Normal, Vision::Grayscale, Vision::Protanopia,
                                                Vision::Deuteranopia, Vision::Tritanopia};
const char* VisionName(Vision vision);

// The colour as seen with `vision`.
Rgb Simulate(Vision vision, Rgb colour);
// CIE76 distance of two sRGB colours.
double DeltaE(Rgb a, Rgb b);

// "#rrggbb" (case-insensitive); nothing for anything else.
std::optional<Rgb> ParseHex(std::string_view text);
std::string Hex(Rgb colour);

// The main colour of a picture: the mean, in linear light, of its opaque
// pixels (alpha at least half) but those of the outline, which every piece
// shares. `rgba` holds `count` pixels of four
// bytes. Nothing when no pixel is left.
std::optional<Rgb> MainColour(const unsigned char* rgba, std::size_t count);

// The pieces a player tells apart on the board, by their picture under art/.
struct Piece {
    const char* name;
    const char* file;
};
inline constexpr std::array<Piece, 5> kPieces{{{"worm", "body_straight.svg"},
                                               {"apple", "apple.svg"},
                                               {"rock", "rock.svg"},
                                               {"thorn", "thorn_up.svg"},
                                               {"gate", "gate.svg"}}};
// The least distance two pieces' main colours keep under every vision.
inline constexpr double kMinDeltaE = 15.0;

struct Pair {
    Vision vision = Vision::Normal;
    std::size_t a = 0, b = 0;  // indices into the colours given
    double deltaE = 0;
};
// Under each vision (in kVisions' order) the two closest of `mains`.
std::vector<Pair> ClosestPairs(const std::vector<Rgb>& mains);

}  // namespace colours
