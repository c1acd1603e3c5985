#pragma once
// The packing of a position at rest into the level's fixed number of 64-bit
// words (the layout is described in Solver.h).
#include <cstdint>
#include <span>
#include <vector>

#include "game/core/Solver.h"

struct SolverCodec {
    // The top bit of a packed position's last word, set in every position, so
    // that no packed position is all zero.
    static constexpr std::uint64_t kMarker = std::uint64_t(1) << 63;
    static constexpr int kCellBits = 10;  // 22 * 45 = 990 cells
    static constexpr int kLinkBits = 2;

    // The bits a level's positions take (before rounding up to whole words).
    static std::size_t Bits(std::size_t apples, std::size_t thorns, std::size_t rocks, std::size_t maxWorm, bool chain);

    // Packs a position whose worm, rocks and flags are given into `out` (KeyWords() words).
    static void Pack(const SolverLevel& level, std::span<const Coordinates> worm, std::span<const Coordinates> rocks,
                     const std::vector<bool>& apples, const std::vector<bool>& thorns, std::uint64_t* out);

    // Reads a packed position back: the flags of the level's apples and thorns,
    // the rocks' cells in the board's rock order, the worm head first.
    static void Unpack(const SolverLevel& level, const std::uint64_t* key, std::vector<Coordinates>& worm,
                       std::vector<Coordinates>& rocks, std::vector<bool>& apples, std::vector<bool>& thorns);
};
