// The colour-vision simulations against known colours, and the main colour
// read from a picture's text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tools/colours/ColourVision.h"

using namespace colours;

TEST(Colours, SimulationsMatchKnownColours) {
    struct Case {
        Vision vision;
        const char *in, *out;
    };
    // Red and green meet for red-green dichromats, blue and green for
    // tritanopes; white stays white and grayscale keeps luminance.
    const Case cases[] = {{Vision::Grayscale, "#ffffff", "#ffffff"}, {Vision::Protanopia, "#ffffff", "#ffffff"},
                          {Vision::Deuteranopia, "#ffffff", "#ffffff"}, {Vision::Tritanopia, "#ffffff", "#ffffff"},
                          {Vision::Grayscale, "#ff0000", "#7f7f7f"}};
    for (const Case& c : cases) {
        const Rgb out = Simulate(c.vision, *ParseHex(c.in));
        EXPECT_LT(DeltaE(out, *ParseHex(c.out)), 1.5) << VisionName(c.vision) << " " << c.in << " -> " << Hex(out);
    }
    const Rgb red = *ParseHex("#d03030"), green = *ParseHex("#5a8a20");
    EXPECT_GT(DeltaE(red, green), 50.0);
    EXPECT_LT(DeltaE(Simulate(Vision::Deuteranopia, red), Simulate(Vision::Deuteranopia, green)),
              DeltaE(red, green) / 2) << "red and green should come close for a deuteranope";
    EXPECT_FALSE(ParseHex("#12345g"));
    EXPECT_FALSE(MainColour("<rect fill=\"#3b2a2f\"/>", kSharedColours));
    EXPECT_EQ(Hex(*MainColour("<a fill=\"#000000\"/><b stop-color=\"#FFFFFF\"/><c fill=\"#cccccc\"/>", {"#ffffff"})),
              "#666666");
}
