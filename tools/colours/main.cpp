// wriggle-colours: how the board's pieces look in grayscale and to players
// with protanopia, deuteranopia or tritanopia.
//
//   wriggle-colours check [ART_DIR]          the pieces' main colours under every vision and the
//                                            closest two pieces under each (CIE76 delta E); exit 1
//                                            when two are closer than the least distance kept
//   wriggle-colours simulate IN.png PREFIX   writes PREFIX-grayscale.png, PREFIX-protanopia.png,
//                                            PREFIX-deuteranopia.png and PREFIX-tritanopia.png
// Exit 2 on a usage error or a file that cannot be read or written.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/colours/ArtColours.h"

namespace {

constexpr const char* kUsage =
    "usage: wriggle-colours check [ART_DIR]          (default content/art)\n"
    "       wriggle-colours simulate IN.png PREFIX   (writes PREFIX-grayscale.png and one per dichromacy)\n";

int Check(const std::filesystem::path& dir) {
    std::vector<colours::Rgb> mains;
    std::string error;
    if (!colours::ReadPieceColours(dir, mains, error)) {
        std::fprintf(stderr, "wriggle-colours: %s\n", error.c_str());
        return 2;
    }
    std::printf("%-8s", "piece");
    for (colours::Vision v : colours::kVisions) std::printf(" %-13s", colours::VisionName(v));
    std::printf("\n");
    for (std::size_t i = 0; i < colours::kPieces.size(); ++i) {
        std::printf("%-8s", colours::kPieces[i].name);
        for (colours::Vision v : colours::kVisions)
            std::printf(" %-13s", colours::Hex(colours::Simulate(v, mains[i])).c_str());
        std::printf("\n");
    }
    bool apart = true;
    for (const colours::Pair& p : colours::ClosestPairs(mains)) {
        const bool ok = p.deltaE >= colours::kMinDeltaE;
        apart = apart && ok;
        std::printf("%-13s closest: %s and %s, delta E %.1f%s\n", colours::VisionName(p.vision),
                    colours::kPieces[p.a].name, colours::kPieces[p.b].name, p.deltaE, ok ? "" : "  (too close)");
    }
    return apart ? 0 : 1;
}

int Simulate(const std::filesystem::path& in, const std::string& prefix) {
    engine::sdl::PixelImage source;
    std::string error;
    if (!engine::sdl::ReadPixelFile(in, source, error)) {
        std::fprintf(stderr, "wriggle-colours: %s\n", error.c_str());
        return 2;
    }
    for (colours::Vision v : colours::kVisions) {
        if (v == colours::Vision::Normal) continue;
        engine::sdl::PixelImage seen = source;
        colours::SimulateImage(v, seen);
        const std::string out = prefix + "-" + colours::VisionName(v) + ".png";
        if (!engine::sdl::WritePng(out, seen, error)) {
            std::fprintf(stderr, "wriggle-colours: %s\n", error.c_str());
            return 2;
        }
        std::printf("%s\n", out.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--help") {
        std::printf("%s", kUsage);
        return 0;
    }
    if (!args.empty() && args[0] == "check" && args.size() <= 2) return Check(args.size() == 2 ? args[1] : "content/art");
    if (args.size() == 3 && args[0] == "simulate") return Simulate(args[1], args[2]);
    std::fprintf(stderr, "%s", kUsage);
    return 2;
}
