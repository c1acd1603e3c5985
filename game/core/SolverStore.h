#pragma once
// Every position the search has found, in the order found (which is also the
// search queue), each with its parent and move, and a hash table over them.
//
// The packed positions lie one after another in one array (kept in blocks, so
// that it grows without copying and holds at most one block unused). The hash
// table (open addressing, linear probing, grown at half load) holds, per slot,
// the index of a position in that array and a few bits of its hash, not a copy
// of its key: a probe reads the key only when those bits match. At 2 million
// positions of one word a position costs 8 bytes of key, 4 of parent and
// move, and 4 to 16 of table. What the store will hold before it grows is
// known (PeakBytes), so a memory budget can stop a search before it is crossed.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class SolverStore {
    static constexpr int kIndexBits = 27;
    static constexpr std::uint32_t kIndexMask = (std::uint32_t(1) << kIndexBits) - 1;
    static constexpr int kFirstBlockBits = 11;  // blocks of 2048, 2048, 4096, ... positions
    static constexpr int kBlockBits = 16;       // ... up to 65536 each

public:
    // The most positions one store holds (a slot keeps index + 1 in 27 bits).
    static constexpr std::size_t kMaxPositions = kIndexMask - 1;

    explicit SolverStore(std::size_t words) : _w(words) { Rehash(std::size_t(1) << 12); }

    std::size_t Size() const { return _size; }
    const std::uint64_t* Key(std::size_t i) const {
        const Place p = PlaceOf(i);
        return _keys[p.block].get() + p.offset * _w;
    }
    std::uint32_t Parent(std::size_t i) const { return Link(i) >> 2; }
    std::uint8_t Move(std::size_t i) const { return std::uint8_t(Link(i) & 3); }

    // The bytes the store holds now.
    std::size_t Bytes() const { return _capacity * (_w * 8 + 4) + _slotCount * 4; }
    // The most bytes it will hold while `more` positions are added (a new
    // table and the one it replaces are both held while it is rebuilt).
    std::size_t PeakBytes(std::size_t more) const {
        std::size_t peak = Bytes();
        if (_size + more > _capacity) peak += BlockSize(_keys.size()) * (_w * 8 + 4);
        if ((_size + more) * 2 > _slotCount) peak += 2 * _slotCount * 4;
        return peak;
    }

    std::uint64_t Hash(const std::uint64_t* key) const { return HashOf(key, _w); }
    static std::uint64_t HashOf(const std::uint64_t* key, std::size_t words) {
        std::uint64_t h = 0x9E3779B97F4A7C15ull * (words + 1);
        for (std::size_t i = 0; i < words; ++i) {
            h = (h ^ key[i]) * 0xbf58476d1ce4e5b9ull;
            h ^= h >> 31;
        }
        h ^= h >> 29;
        h *= 0x94d049bb133111ebull;
        h ^= h >> 32;
        return h;
    }

    // Starts reading the slot where a key of this hash is looked for first.
    void Prefetch(std::uint64_t hash) const { __builtin_prefetch(&_slots[std::size_t(hash) & _mask]); }

    // Starts reading the keys that the slots of this hash point at, up to the
    // first empty slot, once the slot itself has been read (see Prefetch).
    void PrefetchKeys(std::uint64_t hash) const {
        const std::uint32_t tag = Tag(hash);
        for (std::size_t b = std::size_t(hash) & _mask;; b = (b + 1) & _mask) {
            const std::uint32_t slot = _slots[b];
            if (slot == 0) return;
            if ((slot & ~kIndexMask) == tag) __builtin_prefetch(Key((slot & kIndexMask) - 1));
        }
    }

    // The index of the position, added (with its parent and move) unless it is known.
    std::uint32_t Insert(const std::uint64_t* key, std::uint64_t hash, std::uint32_t parent, std::uint8_t move) {
        const std::uint32_t tag = Tag(hash);
        std::size_t b = std::size_t(hash) & _mask;
        for (;; b = (b + 1) & _mask) {
            const std::uint32_t slot = _slots[b];
            if (slot == 0) break;
            if ((slot & ~kIndexMask) != tag) continue;
            const std::uint32_t index = (slot & kIndexMask) - 1;
            if (std::equal(key, key + _w, Key(index))) return index;
        }
        if (_size == _capacity) AddBlock();
        const std::uint32_t index = std::uint32_t(_size++);
        const Place p = PlaceOf(index);
        std::copy(key, key + _w, _keys[p.block].get() + p.offset * _w);
        _links[p.block][p.offset] = parent << 2 | move;
        _slots[b] = tag | (index + 1);
        if (_size * 2 > _slotCount) Rehash(_slotCount * 2);
        return index;
    }

private:
    struct Place {
        std::size_t block, offset;
    };

    static std::uint32_t Tag(std::uint64_t hash) { return std::uint32_t(hash >> (64 - (32 - kIndexBits))) << kIndexBits; }

    static std::size_t BlockSize(std::size_t block) {
        if (block == 0) return std::size_t(1) << kFirstBlockBits;
        return std::size_t(1) << std::min(kFirstBlockBits + int(block) - 1, kBlockBits);
    }
    static Place PlaceOf(std::size_t i) {
        constexpr std::size_t kSmall = std::size_t(1) << kBlockBits;  // what the growing blocks hold
        if (i >= kSmall) {
            const std::size_t at = i - kSmall;
            return {std::size_t(kBlockBits - kFirstBlockBits + 1) + (at >> kBlockBits), at & (kSmall - 1)};
        }
        const std::size_t high = i >> kFirstBlockBits;
        if (high == 0) return {0, i};
        const int block = std::bit_width(high);
        return {std::size_t(block), i - (std::size_t(1) << (kFirstBlockBits + block - 1))};
    }

    std::uint32_t Link(std::size_t i) const {
        const Place p = PlaceOf(i);
        return _links[p.block][p.offset];
    }

    void AddBlock() {
        const std::size_t size = BlockSize(_keys.size());
        _keys.push_back(std::make_unique_for_overwrite<std::uint64_t[]>(size * _w));
        _links.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(size));
        _capacity += size;
    }

    void Rehash(std::size_t count) {
        _slots = std::make_unique<std::uint32_t[]>(count);  // zero: empty
        _slotCount = count;
        _mask = count - 1;
        for (std::size_t i = 0; i < _size; ++i) {
            const std::uint64_t hash = Hash(Key(i));
            std::size_t b = std::size_t(hash) & _mask;
            while (_slots[b] != 0) b = (b + 1) & _mask;
            _slots[b] = Tag(hash) | std::uint32_t(i + 1);
        }
    }

    std::size_t _w;
    std::size_t _size = 0;
    std::size_t _capacity = 0;
    std::vector<std::unique_ptr<std::uint64_t[]>> _keys;  // the search queue: every position in the order found
    std::vector<std::unique_ptr<std::uint32_t[]>> _links;  // parent << 2 | move
    std::unique_ptr<std::uint32_t[]> _slots;                // tag | index + 1, or 0 for an empty slot
    std::size_t _slotCount = 0;
    std::size_t _mask = 0;
};
