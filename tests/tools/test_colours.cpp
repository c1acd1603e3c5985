// The pieces' main colours, read from the art, stay apart in grayscale and for
// the three dichromacies; the simulations against known colours; a picture
// simulated and written back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/TempDir.h"
#include "tools/colours/ArtColours.h"

using namespace colours;
using testing_support::TempDir;

namespace {
// Without the environment variable the path is relative, so the test must then run from the folder
// that holds content.
std::filesystem::path ArtDir() {
    const char* content = std::getenv("WRIGGLE_CONTENT_DIR");
    return std::filesystem::path(content ? content : "content") / "art";
}
}  // namespace

// Checking one pair per vision is enough: ClosestPairs returns the minimum, so if that pair is far
// enough apart, the other pairs are too. The indices in a Pair can look up names in kPieces
// because ReadPieceColours fills mains in that order.
TEST(Colours, ThePiecesMainColoursStayApartUnderEveryVision) {
    std::vector<Rgb> mains;
    std::string error;
    ASSERT_TRUE(ReadPieceColours(ArtDir(), mains, error)) << error;
    const std::vector<Pair> closest = ClosestPairs(mains);
    ASSERT_EQ(closest.size(), kVisions.size());
    for (const Pair& p : closest)
        EXPECT_GE(p.deltaE, kMinDeltaE) << VisionName(p.vision) << ": " << kPieces[p.a].name << " and "
                                        << kPieces[p.b].name << " too close to tell apart";
}

TEST(Colours, SimulationsMeetKnownColours) {
    struct Case {
        Vision vision;
        const char *in, *out;
    };
    // White stays white for all; grayscale keeps luminance; a dichromat's
    // confusion colours meet.
    const Case cases[] = {{Vision::Grayscale, "#ffffff", "#ffffff"},   {Vision::Protanopia, "#ffffff", "#ffffff"},
                          {Vision::Deuteranopia, "#ffffff", "#ffffff"}, {Vision::Tritanopia, "#ffffff", "#ffffff"},
                          {Vision::Grayscale, "#ff0000", "#7f7f7f"},   {Vision::Grayscale, "#00ff00", "#dcdcdc"}};
    for (const Case& c : cases) {
        // Dereferencing ParseHex without a check relies on the literals in the table being well
        // formed. For red, the luminance 0.2126 encodes to about 0.498 in sRGB, which is 127 or
        // 7f.
        const Rgb out = Simulate(c.vision, *ParseHex(c.in));
        EXPECT_LT(DeltaE(out, *ParseHex(c.out)), 1.5) << VisionName(c.vision) << " " << c.in << " -> " << Hex(out);
    }
    struct Confusion {
        Vision vision;
        const char *a, *b;
    };
    // Each pair differs clearly in normal vision but lies near a line of colours that the given
    // dichromat confuses. The test asks only that the simulation at least halves the distance, not
    // that the two become equal.
    const Confusion confusions[] = {{Vision::Protanopia, "#c03a2b", "#6b6b2b"},
                                    {Vision::Deuteranopia, "#d03030", "#8a7a20"},
                                    {Vision::Tritanopia, "#3c8cc8", "#5aa078"}};
    for (const Confusion& c : confusions) {
        const Rgb a = *ParseHex(c.a), b = *ParseHex(c.b);
        EXPECT_LT(DeltaE(Simulate(c.vision, a), Simulate(c.vision, b)), DeltaE(a, b) / 2)
            << VisionName(c.vision) << ": " << c.a << " and " << c.b << " should come close";
    }
    // The first string fails on its last digit, the second on its length and missing '#'.
    EXPECT_FALSE(ParseHex("#12345g"));
    EXPECT_FALSE(ParseHex("123456"));
}

TEST(Colours, MainColourIsTheMeanInLinearLightLeavingOutOutlineAndClearPixels) {
    const unsigned char pixels[] = {
        0x3b, 0x2a, 0x2f, 255,  // outline
        10,   200,  10,   0,    // clear
        255,  0,    0,    255,  // the piece: half red,
        0,    0,    0,    200,  // half black
    };
    // Only the last two pixels count. Their mean red is 0.5 in linear light, which encodes to
    // about 0.735, or 188 (bc); averaging the sRGB bytes would give about 128 instead. The alpha
    // of 200 passes the threshold and does not weight the black pixel.
    const auto main = MainColour(pixels, 4);
    ASSERT_TRUE(main);
    EXPECT_EQ(Hex(*main), "#bc0000") << "half of full red in linear light";
    // The first two pixels are the outline and the clear one, so nothing is left to average.
    EXPECT_FALSE(MainColour(pixels, 2));
}

TEST(Colours, AScreenshotIsSimulatedPixelByPixel) {
    TempDir dir;
    // The second pixel is half transparent to show that alpha survives both the PNG round trip and
    // the simulation.
    engine::sdl::PixelImage image{2, 1, {{255, 0, 0, 255}, {0, 0, 255, 128}}};
    const std::filesystem::path file = dir.Path() / "shot.png";
    std::string error;
    ASSERT_TRUE(engine::sdl::WritePng(file, image, error)) << error;
    engine::sdl::PixelImage read;
    ASSERT_TRUE(engine::sdl::ReadPixelFile(file, read, error)) << error;
    ASSERT_EQ(read.width, 2);
    SimulateImage(Vision::Grayscale, read);
    EXPECT_EQ(read.pixels[0].r, read.pixels[0].g);
    EXPECT_EQ(read.pixels[0].g, read.pixels[0].b);
    // Red's luminance gives 127; the margin of 2 leaves room for rounding.
    EXPECT_NEAR(read.pixels[0].r, 127, 2);
    EXPECT_EQ(read.pixels[1].a, 128) << "alpha kept";
    EXPECT_FALSE(engine::sdl::ReadPixelFile(dir.Path() / "missing.png", read, error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
}
