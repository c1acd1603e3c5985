/*
 * Stores rasters as files and accepts them back only when they match what was asked for.
 * WriteRaster encodes a header and the pixels and hands them to an atomic write; ReadRaster reads
 * with a size limit and lets DecodeRaster check every header field. ContentKey identifies the
 * source picture, and the key goes into both the file's name and its header.
 */
#include "platform/sdl/RasterCache.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "platform/AtomicFile.h"
#include "platform/FileRead.h"

namespace engine::sdl {

namespace {

constexpr char kMagic[8] = {'W', 'R', 'G', 'R', 'A', 'S', 'T', '1'};
// The magic is at 0, width at 8, height at 12, content key at 16 and checksum at 24, 32 bytes in
// all. DecodeRaster spells these offsets out, so a change here must be made there too.
constexpr std::size_t kHeader = 8 + 4 + 4 + 8 + 8;
// An entry larger than this is not one of ours (4096 x 4096 pixels).
constexpr std::uint64_t kMaxPixels = 4096ull * 4096ull;

// Passing an earlier result as `h` continues that hash, which is how ContentKey joins two pieces.
std::uint64_t Fnv(const void* data, std::size_t size, std::uint64_t h = 0xcbf29ce484222325ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// The pixels' checksum: FNV over the words, a word at a time (quick enough
// for a 1080 x 1920 background, and any flipped bit changes it).
std::uint64_t Checksum(const std::uint32_t* pixels, std::size_t count) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < count; ++i) h = (h ^ pixels[i]) * 0x100000001b3ull;
    return h ^ count;
}

void Put(std::string& out, std::uint64_t v, int bytes) {
    // Lowest byte first, whatever the machine: 540 (0x021c) in 4 bytes is 1c 02 00 00.
    for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

std::uint64_t Get(std::string_view in, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    // Without the step through unsigned char, a byte of 0x80 or more could be sign-extended and
    // spoil the higher bits. The range is not checked here, so callers must check the length
    // first.
    for (int i = 0; i < bytes; ++i) v |= std::uint64_t(static_cast<unsigned char>(in[at + std::size_t(i)])) << (8 * i);
    return v;
}

}  // namespace

std::uint64_t ContentKey(std::string_view bytes) {
    // Hashing the magic first ties keys to the format: a changed magic gives new keys, and so new
    // file names.
    const std::uint64_t h = Fnv(kMagic, sizeof kMagic);
    return Fnv(bytes.data(), bytes.size(), h);
}

std::string EncodeRaster(const Raster& raster, std::uint64_t contentKey) {
    std::string out;
    const std::size_t count = std::size_t(raster.width) * std::size_t(raster.height);
    out.reserve(kHeader + count * 4);
    out.append(kMagic, sizeof kMagic);
    Put(out, std::uint64_t(raster.width), 4);
    Put(out, std::uint64_t(raster.height), 4);
    Put(out, contentKey, 8);
    Put(out, Checksum(raster.pixels.data(), std::min(count, raster.pixels.size())), 8);
    // Never reads past the pixels given. If there are fewer than the size calls for, the entry
    // comes out short and DecodeRaster refuses it by its length.
    const std::size_t stored = std::min(count, raster.pixels.size());
    // On a little-endian machine the pixels already lie in memory as Put would write them, so they
    // are copied in one go.
    if constexpr (std::endian::native == std::endian::little) {
        out.append(reinterpret_cast<const char*>(raster.pixels.data()), stored * 4);
    } else {
        for (std::size_t i = 0; i < stored; ++i) Put(out, raster.pixels[i], 4);
    }
    return out;
}

std::optional<Raster> DecodeRaster(std::string_view bytes, std::uint64_t contentKey, int width, int height,
                                   std::string* problem) {
    auto fail = [&](const char* why) -> std::optional<Raster> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    // Must come first, because the reads below rely on a whole header being there.
    if (bytes.size() < kHeader) return fail("it is shorter than its header");
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return fail("it does not start as a raster entry");
    const std::uint64_t w = Get(bytes, 8, 4), h = Get(bytes, 12, 4);
    // Both sides come from 4 bytes, so their product can not overflow 64 bits. The limit is
    // checked before any memory is reserved for pixels.
    if (w == 0 || h == 0 || w * h > kMaxPixels) return fail("its size is not a picture size");
    if (width <= 0 || height <= 0 || w != std::uint64_t(width) || h != std::uint64_t(height))
        return fail("it holds another size");
    if (Get(bytes, 16, 8) != contentKey) return fail("it was made from another picture");
    const std::size_t count = std::size_t(w * h);
    // An exact length makes the copy below stay inside `bytes`: a 2 x 3 raster must be 32 + 24 =
    // 56 bytes.
    if (bytes.size() != kHeader + count * 4) return fail("its length does not match its size");
    Raster raster;
    raster.width = width;
    raster.height = height;
    raster.pixels.resize(count);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(raster.pixels.data(), bytes.data() + kHeader, count * 4);
    } else {
        for (std::size_t i = 0; i < count; ++i) raster.pixels[i] = std::uint32_t(Get(bytes, kHeader + i * 4, 4));
    }
    // Taken over the decoded words, not the file's bytes, so the result is the same on either byte
    // order.
    if (Checksum(raster.pixels.data(), count) != Get(bytes, 24, 8)) return fail("its pixels are damaged");
    return raster;
}

std::filesystem::path RasterFile(const std::filesystem::path& folder, std::uint64_t contentKey, int width, int height) {
    char name[64];
    // The key is padded to 16 hex digits: key 0xff at 540 x 960 gives
    // "00000000000000ff-540x960.raster".
    std::snprintf(name, sizeof name, "%016llx-%dx%d.raster", static_cast<unsigned long long>(contentKey), width, height);
    return folder / name;
}

std::optional<Raster> ReadRaster(const std::filesystem::path& file, std::uint64_t contentKey, int width, int height,
                                 std::string* problem) {
    // Negative sides count as 0 here, not as huge unsigned numbers, and DecodeRaster then refuses
    // them. A 1080 x 1920 raster is expected to be 8294432 bytes.
    const std::uint64_t expected = kHeader + std::uint64_t(std::max(width, 0)) * std::uint64_t(std::max(height, 0)) * 4;
    if (expected > kHeader + kMaxPixels * 4) {
        if (problem) *problem = "it would be larger than any raster";
        return std::nullopt;
    }
    const FileRead read = ReadFileLimited(file, std::size_t(expected));
    if (!read.Ok()) {
        if (problem) *problem = read.error;
        return std::nullopt;
    }
    return DecodeRaster(read.text, contentKey, width, height, problem);
}

bool WriteRaster(const std::filesystem::path& file, const Raster& raster, std::uint64_t contentKey,
                 std::string* problem) {
    std::string why;
    if (WriteFileAtomically(file, EncodeRaster(raster, contentKey), why)) return true;
    if (problem) *problem = why;
    return false;
}

}  // namespace engine::sdl
