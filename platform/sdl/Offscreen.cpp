/*
 * Draws into a surface in memory through SDL's software renderer, and gives the result back as
 * single pixels or as a PNG. DrawScene fits a scene's canvas to the picture, builds its draw list
 * and hands it to Draw; RenderSceneToPng does the same with a temporary renderer and saves the
 * outcome. A constructor that gives up leaves null members, which the methods test before working.
 */
#include "platform/sdl/Offscreen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/ScreenSpace.h"
#include "platform/ui/UiSystem.h"

namespace engine::sdl {

OffscreenRenderer::OffscreenRenderer(int width, int height, const std::filesystem::path& rasterCache)
    : _width(width), _height(height) {
    // At the largest size allowed, 16384 x 16384 at 4 bytes a pixel, the surface takes 1 GiB.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Error("Offscreen: " + std::to_string(width) + " x " + std::to_string(height) +
                   " is not a size to draw at");
        return;
    }
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
    // Covers a failed surface as well, since the renderer is then never created and stays null.
    if (!_renderer) {
        Log::Error(std::string("Offscreen: no software renderer: ") + SDL_GetError());
        return;
    }
    FrameSettings settings;
    settings.rasterCache = rasterCache;
    _frames = std::make_unique<FrameRenderer>(_renderer, settings);
}

OffscreenRenderer::~OffscreenRenderer() {
    // Taken down in reverse order of making: the frame renderer uses the SDL renderer, which draws
    // on the surface. _libraries is a member, so it is released only after this body has run.
    _frames.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

void OffscreenRenderer::Draw(const DrawList& list) {
    if (_frames) _frames->Draw(list);
}

namespace {

// An SDL stream that collects what is written into memory, so that the PNG is
// whole before a byte of it reaches the file.
struct MemoryStream {
    std::vector<unsigned char> bytes;
    // Where the next write goes; a seek can put it before or beyond the end of `bytes`.
    std::size_t at = 0;

    static MemoryStream& Of(SDL_RWops* context) { return *static_cast<MemoryStream*>(context->hidden.unknown.data1); }

    // The SDL_RWops only points at `stream`, which must stay in place until the SDL_RWops is
    // closed.
    static SDL_RWops* Open(MemoryStream& stream) {
        SDL_RWops* ops = SDL_AllocRW();
        if (!ops) return nullptr;
        ops->type = SDL_RWOPS_UNKNOWN;
        ops->hidden.unknown.data1 = &stream;
        ops->size = [](SDL_RWops* c) -> Sint64 { return Sint64(Of(c).bytes.size()); };
        ops->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
            MemoryStream& m = Of(c);
            const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(m.at) : Sint64(m.bytes.size());
            if (base + offset < 0) return SDL_SetError("seek before the start"), -1;
            // A position past the end is accepted; the next write fills the gap with zeros,
            // because resize does.
            m.at = std::size_t(base + offset);
            return Sint64(m.at);
        };
        ops->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        ops->write = [](SDL_RWops* c, const void* data, size_t size, size_t count) -> size_t {
            MemoryStream& m = Of(c);
            const std::size_t n = size * count;
            // Grows only when the write passes the end, so a writer that seeks back overwrites in
            // place: with 100 bytes held, 4 bytes written at 8 leave the size at 100.
            if (m.at + n > m.bytes.size()) m.bytes.resize(m.at + n);
            std::memcpy(m.bytes.data() + m.at, data, n);
            m.at += n;
            return count;
        };
        // Frees only the SDL_RWops; the collected bytes stay with the caller, who reads them after
        // the close.
        ops->close = [](SDL_RWops* c) -> int {
            SDL_FreeRW(c);
            return 0;
        };
        return ops;
    }
};

// Writes all the bytes, checking every write and the close: a full disk or
// /dev/full is a failure with its reason, never a short file called done.
// A regular file left half-written is removed.
bool WriteWholeFile(const std::filesystem::path& file, const std::vector<unsigned char>& bytes, std::string& why) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat info {};
    // Asked of the open descriptor, so that a failed write to a device such as /dev/full does not
    // delete the device's entry below.
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    std::size_t done = 0;
    int error = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal interrupted the call before it wrote anything, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so EIO stands in as the reason and the loop can not
            // spin forever.
            error = n < 0 ? errno : EIO;
            break;
        }
        // A write may take only part: if 600 of 1000 bytes went out, the next round offers the
        // remaining 400.
        done += std::size_t(n);
    }
    // The close can report an error the writes did not. An earlier write error is kept, as it came
    // first.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return true;
    why = std::strerror(error);
    if (regular) {
        // A failed removal is ignored, so `why` still tells what went wrong with the write.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    return false;
}

}  // namespace

bool OffscreenRenderer::SavePng(const std::filesystem::path& file) const {
    if (!_surface) return false;
    MemoryStream png;
    SDL_RWops* stream = MemoryStream::Open(png);
    // The 1 makes SDL_image close the stream, which frees it; `png` is declared before it and
    // still holds the bytes.
    if (!stream || IMG_SavePNG_RW(_surface, stream, 1) != 0 || png.bytes.empty()) {
        Log::Error("Offscreen: can not make the PNG for " + file.string() + ": " + IMG_GetError());
        return false;
    }
    std::string why;
    if (!WriteWholeFile(file, png.bytes, why)) {
        Log::Error("Offscreen: can not write " + file.string() + ": " + why);
        return false;
    }
    return true;
}

Rgba OffscreenRenderer::PixelAt(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) return {};
    // Rows are pitch bytes apart, which may be more than width * 4, so the row is found in bytes
    // and only then indexed as 32-bit pixels.
    const auto* row = static_cast<const Uint8*>(_surface->pixels) + std::size_t(y) * std::size_t(_surface->pitch);
    const Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
    Rgba out;
    SDL_GetRGBA(p, _surface->format, &out.r, &out.g, &out.b, &out.a);
    return out;
}

void DrawScene(Scene& scene, OffscreenRenderer& out) {
    if (!out.Ok()) return;
    // The canvas covers the whole picture, its text measured with out's font;
    // then it is back as it was (a window may be showing the scene).
    ui::UiSystem& ui = scene.Ui();
    const int width = ui.ScreenWidth(), height = ui.ScreenHeight();
    const ui::TextMetrics* metrics = ui.TextMetricsSet();
    ui.SetScreenPixels(out.Width(), out.Height());
    ui.SetTextMetrics(&out.Frames()->Canvas().Metrics());
    // The list must be built while out's size and text metrics are set; drawing it afterwards
    // needs only the list.
    DrawList list;
    scene.BuildDrawList(list);
    ui.SetScreenPixels(width, height);
    // Also keeps the scene from holding a pointer into `out`, which RenderSceneToPng destroys when
    // it returns.
    ui.SetTextMetrics(metrics);
    out.Draw(list);
}

bool RenderSceneToPng(Scene& scene, const std::string& file, int width, int height) {
    OffscreenRenderer out(width, height);
    if (!out.Ok()) return false;
    DrawScene(scene, out);
    return out.SavePng(file);
}

}  // namespace engine::sdl
