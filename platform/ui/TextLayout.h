#pragma once
// Text measurement and line breaking, without a font library: layout asks a
// TextMetrics for widths. The SDL backend supplies one that measures with the
// real font; headless, HeadlessTextMetrics gives a fixed, repeatable
// approximation (wide characters of Chinese, Japanese and Korean a full em,
// others a little over half), so layout and hit tests work in tests.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Width in canvas pixels of one line of UTF-8 text at a font size of `size` canvas pixels.
    virtual float Width(std::string_view utf8, float size) const = 0;
    // Distance between two lines' tops at that size.
    virtual float LineHeight(float size) const = 0;
};

class HeadlessTextMetrics final : public TextMetrics {
public:
    float Width(std::string_view utf8, float size) const override;
    float LineHeight(float size) const override { return size * 1.25f; }
    static const HeadlessTextMetrics& Instance();
};

// UTF-8, decoded leniently: a broken sequence reads as U+FFFD, one byte at a time.
// Answers the code point at `at` and moves `at` past it.
char32_t NextCodePoint(std::string_view text, std::size_t& at);
// Chinese, Japanese and Korean characters (and full-width forms): a line may
// break before or after any of them.
bool IsWide(char32_t c);

struct TextLine {
    std::string text;
    float width = 0.0f;
};

// Breaks `text` into lines no wider than `maxWidth` (a word longer than that
// is broken between characters); "\n" always breaks. Without `wrap`, only
// "\n" breaks. Spaces at a break are dropped.
std::vector<TextLine> BreakLines(std::string_view text, float size, float maxWidth, bool wrap,
                                 const TextMetrics& metrics);

}  // namespace engine::ui
