// wriggle-colours [ART_DIR]: the pieces' main colours and, under normal
// vision, grayscale and the three dichromacies, the two pieces closest to each
// other (CIE76 delta E). Exit 1 when a pair is closer than the least distance
// kept, 2 when the art cannot be read.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/colours/ColourVision.h"

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && std::string(argv[1]) == "--help")) {
        std::printf("usage: wriggle-colours [ART_DIR]   (default content/art)\n");
        return argc > 2 ? 2 : 0;
    }
    const std::filesystem::path dir = argc == 2 ? argv[1] : "content/art";
    std::vector<colours::Rgb> mains;
    std::vector<colours::Pair> closest;
    std::vector<std::string> errors;
    if (!colours::ClosestPairs(dir, mains, closest, errors)) {
        for (const std::string& e : errors) std::fprintf(stderr, "wriggle-colours: %s\n", e.c_str());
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
    for (const colours::Pair& p : closest) {
        const bool ok = p.deltaE >= colours::kMinDeltaE;
        apart = apart && ok;
        std::printf("%-13s closest: %s and %s, delta E %.1f%s\n", colours::VisionName(p.vision), p.a.c_str(),
                    p.b.c_str(), p.deltaE, ok ? "" : "  (too close)");
    }
    return apart ? 0 : 1;
}
