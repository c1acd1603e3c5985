#pragma once
// How the board's pieces look to players who see colour differently: the
// three dichromacies (protanopia, deuteranopia, tritanopia, full severity,
// simulated in linear RGB with Machado, Oliveira and Fernandes' matrices) and
// plain grayscale (luminance), and how far apart two colours are (CIE76
// delta E in CIELAB, D65). Standard library only.
#include <array>
#include <filesystem>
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

// The main colour of a piece's picture: the mean of the distinct fill and
// gradient-stop colours of its SVG text, leaving out the outline and
// highlight colours given. Nothing when the text holds no other colour.
std::optional<Rgb> MainColour(std::string_view svg, const std::vector<std::string>& leaveOut);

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
// Shared by every piece, so no help in telling them apart: the outline, the
// highlights.
inline const std::vector<std::string> kSharedColours{"#3b2a2f", "#ffffff"};
// The least distance two pieces' main colours keep under every vision.
inline constexpr double kMinDeltaE = 15.0;

struct Pair {
    Vision vision = Vision::Normal;
    std::string a, b;
    double deltaE = 0;
};
// The main colour of every piece read from `artDir` (a missing or colourless
// file is an error naming it), and under each vision the closest two pieces.
bool ClosestPairs(const std::filesystem::path& artDir, std::vector<Rgb>& mains, std::vector<Pair>& closest,
                  std::vector<std::string>& errors);

}  // namespace colours
