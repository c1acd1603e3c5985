/*
 * Turns a position into a run of bits and back. Pack and Unpack walk the same fields in the same
 * order: apple flags, thorn flags, rocks, then the worm. Nothing in the key marks where a field
 * begins, so a change to one side needs the same change in the other and in Bits, which sizes the
 * key. The writer and reader each keep a running bit position, filling words from the low end.
 */
#include "game/core/SolverCodec.h"

#include <algorithm>

namespace {

// Numbers cells column by column, the inverse of CellAt: with 45 rows, cell (2, 5) becomes 95, and
// 95 gives back 95 / 45 = 2 and 95 % 45 = 5. The row must lie within the board or the number names
// another cell.
int CellIndex(const Coordinates& c) {
    return c.x * ObjectsMatrixMap::Height + c.y;
}
Coordinates CellAt(int index) {
    return {index / ObjectsMatrixMap::Height, index % ObjectsMatrixMap::Height};
}

// The side on which a segment hangs off the one before it.
constexpr Coordinates kLinks[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
// The code of `to` among the side neighbours of `from` (the worm is a chain).
int LinkCode(const Coordinates& from, const Coordinates& to) {
    // The result is an index into kLinks, so both must change together. From (4, 7) to (3, 7) dy
    // is 0 and x falls, giving 2, and kLinks[2] is {-1, 0}. Cells that are not side neighbours
    // still get a code, but it decodes to the wrong cell.
    const int dy = to.y - from.y;
    return dy != 0 ? (dy < 0 ? 0 : 1) : (to.x < from.x ? 2 : 3);
}

class BitWriter {
public:
    explicit BitWriter(std::uint64_t* words) : _words(words) {}
    // Bits are ORed in, so the words must start at zero and the value must fit in the given width,
    // or it would spill into the next field.
    void Put(std::uint64_t value, int bits) {
        const std::size_t word = _pos >> 6;
        const unsigned offset = unsigned(_pos & 63);
        _words[word] |= value << offset;
        // A field may straddle two words: 10 bits at position 60 put 4 in this word and the other
        // 6 in the next. A field ending exactly at bit 64 leaves the next word alone, which may
        // lie past the key, and offset 0 never leads to a shift by 64.
        if (offset + unsigned(bits) > 64) _words[word + 1] |= value >> (64 - offset);
        _pos += std::size_t(bits);
    }

private:
    std::uint64_t* _words;
    std::size_t _pos = 0;
};

class BitReader {
public:
    explicit BitReader(const std::uint64_t* words) : _words(words) {}
    std::uint64_t Get(int bits) {
        const std::size_t word = _pos >> 6;
        const unsigned offset = unsigned(_pos & 63);
        std::uint64_t value = _words[word] >> offset;
        if (offset + unsigned(bits) > 64) value |= _words[word + 1] << (64 - offset);
        _pos += std::size_t(bits);
        // The mask drops the fields that follow in the same word.
        return value & ((std::uint64_t(1) << bits) - 1);
    }

private:
    const std::uint64_t* _words;
    std::size_t _pos = 0;
};

}  // namespace

std::size_t SolverCodec::Bits(std::size_t apples, std::size_t thorns, std::size_t rocks, std::size_t maxWorm,
                              bool chain) {
    // A chain needs one full cell for the head and a link for each other segment, so maxWorm must
    // be at least 1 or the subtraction wraps.
    const std::size_t worm = chain ? kCellBits + kLinkBits * (maxWorm - 1) : kCellBits * maxWorm;
    return apples + thorns + kCellBits * rocks + worm + 1;  // + the marker bit
}

void SolverCodec::Pack(const SolverLevel& level, std::span<const Coordinates> worm, std::span<const Coordinates> rocks,
                       const std::vector<bool>& apples, const std::vector<bool>& thorns, std::uint64_t* out) {
    std::fill(out, out + level._words, 0);
    BitWriter bits(out);
    for (bool eaten : apples) bits.Put(eaten ? 1 : 0, 1);
    for (bool gone : thorns) bits.Put(gone ? 1 : 0, 1);
    for (const Coordinates& rock : rocks) bits.Put(std::uint64_t(CellIndex(rock)), kCellBits);
    bits.Put(std::uint64_t(CellIndex(worm[0])), kCellBits);
    for (std::size_t i = 1; i < worm.size(); ++i) {
        if (level._chain)
            bits.Put(std::uint64_t(LinkCode(worm[i - 1], worm[i])), kLinkBits);
        else
            bits.Put(std::uint64_t(CellIndex(worm[i])), kCellBits);
    }
    // Bits reserves one bit more than the fields use, so even the longest worm never reaches this
    // one.
    out[level._words - 1] |= kMarker;
}

void SolverCodec::Unpack(const SolverLevel& level, const std::uint64_t* key, std::vector<Coordinates>& worm,
                         std::vector<Coordinates>& rocks, std::vector<bool>& apples, std::vector<bool>& thorns) {
    BitReader bits(key);
    std::size_t eaten = 0;
    apples.resize(level._apples.size());
    for (std::size_t i = 0; i < apples.size(); ++i) {
        apples[i] = bits.Get(1) != 0;
        eaten += apples[i] ? 1 : 0;
    }
    thorns.resize(level._thorns.size());
    for (std::size_t i = 0; i < thorns.size(); ++i) thorns[i] = bits.Get(1) != 0;
    rocks.resize(level._start.rocks.size());
    for (Coordinates& rock : rocks) rock = CellAt(int(bits.Get(kCellBits)));
    // The length is not stored, so the apple flags have to be read before the worm.
    const std::size_t count = level._start.worm.size() + eaten;
    worm.clear();
    worm.push_back(CellAt(int(bits.Get(kCellBits))));
    for (std::size_t i = 1; i < count; ++i) {
        if (level._chain)
        {
            const Coordinates link = kLinks[bits.Get(kLinkBits)];
            worm.push_back({worm.back().x + link.x, worm.back().y + link.y});
        }
        else
            worm.push_back(CellAt(int(bits.Get(kCellBits))));
    }
}
