#pragma once
// Text of the canvas, rendered with SDL_ttf in one font at any pixel size.
// The font is WRIGGLE_FONT when set, else content/fonts/Text.ttf when the
// content has one, else WenQuanYi Micro Hei from the system (Debian's
// fonts-wqy-microhei: Latin with Vietnamese, Japanese, Korean and Chinese in
// one face), else DejaVu Sans Bold. Rendered lines are kept, per text and
// pixel size, while they are drawn; a frame that draws the same texts
// rasterises nothing.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

class TextCache {
public:
    struct Line {
        SDL_Texture* texture = nullptr;  // white; tint it with a colour mod
        int width = 0;
        int height = 0;
    };

    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The text at that pixel size; an empty line when there is no font.
    Line Get(const std::string& text, int pixelSize);
    void EndFrame();

    // Measures without rendering: the width of one line, and the distance
    // between lines' tops (0 without a font).
    int Width(const std::string& text, int pixelSize);
    int LineSkip(int pixelSize);
    // Lines rasterised so far (benchmarks).
    std::uint64_t Rasterised() const { return _rasterised; }
    const std::string& FontFile() const { return _fontFile; }

private:
    TTF_Font* Font(int pixelSize);
    struct Kept {
        Line line;
        std::uint64_t lastUsed = 0;
    };
    SDL_Renderer* _renderer;
    std::string _fontFile;
    bool _warned = false;
    std::map<int, TTF_Font*> _fonts;
    std::map<std::pair<std::string, int>, Kept> _lines;
    std::uint64_t _frame = 1;
    std::uint64_t _rasterised = 0;
};

}  // namespace engine::sdl
