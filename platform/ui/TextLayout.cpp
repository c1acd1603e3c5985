/*
 * Decodes UTF-8, measures text and breaks it into lines. BreakLines splits at newlines, Pieces
 * cuts a paragraph into parts that should stay whole, and one LineBuilder per paragraph packs
 * those parts greedily into lines, appending to a shared result. Widths come from the metrics
 * passed in, so the breaks depend on them.
 */
#include "platform/ui/TextLayout.h"

namespace engine::ui {

char32_t NextCodePoint(std::string_view s, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(at);
    int extra = 0;
    char32_t c = 0;
    if (b0 < 0x80) {
        ++at;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
    } else {
        ++at;
        return 0xFFFD;
    }
    // The last byte needed is at + extra, so it must lie inside the text. Two bytes E4 BD at the
    // end of a string want a third: 0 + 2 >= 2, and the first is read as broken.
    if (at + std::size_t(extra) >= s.size()) {
        ++at;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(at + std::size_t(k));
        // Only one byte is skipped, so a good character that follows a cut-off sequence is still
        // decoded.
        if ((b & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        // Each following byte adds six bits: E4 BD A0 goes from 0x4 to 0x13D to 0x4F60.
        c = (c << 6) | (b & 0x3F);
    }
    at += std::size_t(extra) + 1;
    return c;
}

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF01 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

float HeadlessTextMetrics::Width(std::string_view utf8, float size) const {
    float w = 0.0f;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, at);
        // At size 20, "a b" measures 11 + 6 + 11 = 28.
        w += size * (IsWide(c) ? 1.0f : c == U' ' ? 0.3f : 0.55f);
    }
    return w;
}

const HeadlessTextMetrics& HeadlessTextMetrics::Instance() {
    static const HeadlessTextMetrics metrics;
    return metrics;
}

namespace {
// Pieces of a paragraph that stay on one line: a word, a single wide
// character, or a run of spaces.
struct Piece {
    std::string_view text;
    bool space;
};

std::vector<Piece> Pieces(std::string_view p) {
    std::vector<Piece> out;
    bool lastJoins = false;  // the last piece is a word that the next letter may extend
    for (std::size_t at = 0; at < p.size();) {
        const std::size_t begin = at;
        const char32_t c = NextCodePoint(p, at);
        const bool space = c == U' ' || c == U'\t';
        const bool wide = IsWide(c);
        const bool joins = !space && !wide;
        if (!out.empty() && ((joins && lastJoins) || (space && out.back().space))) {
            // Pieces lie end to end in `p`, so the last one grows by running from its own start to
            // `at`. The views point into the caller's text, which must outlive them.
            out.back().text = p.substr(out.back().text.data() - p.data(), at - std::size_t(out.back().text.data() - p.data()));
        } else {
            out.push_back({p.substr(begin, at - begin), space});
        }
        lastJoins = joins;
    }
    return out;
}

class LineBuilder {
public:
    LineBuilder(float size, float maxWidth, const TextMetrics& m, std::vector<TextLine>& out)
        : _size(size), _max(maxWidth), _m(m), _out(out) {}

    void Add(const Piece& piece) {
        if (piece.space) {
            // Spaces are held back from an empty line, which drops them after a break and also at
            // the start of a wrapped paragraph.
            if (!_line.empty()) _line += piece.text;
            return;
        }
        if (Fits(_line + std::string(piece.text))) {
            _line += piece.text;
            return;
        }
        if (!Trimmed().empty()) Flush();
        if (Fits(std::string(piece.text))) {
            _line = std::string(piece.text);
            return;
        }
        // Wider than a whole line: broken between characters.
        for (std::size_t at = 0; at < piece.text.size();) {
            const std::size_t b = at;
            NextCodePoint(piece.text, at);
            const std::string_view ch = piece.text.substr(b, at - b);
            // A character wider than the limit still goes on an empty line, so the loop moves on
            // and no blank line comes before it.
            if (!_line.empty() && !Fits(_line + std::string(ch))) Flush();
            _line += ch;
        }
    }
    void Flush() {
        // The width is measured after trimming, so spaces at a line's end do not shift centred or
        // right-aligned text. An empty paragraph still gives a line, which keeps its row.
        std::string text = Trimmed();
        const float w = _m.Width(text, _size);
        _out.push_back({std::move(text), w});
        _line.clear();
    }

private:
    // The small margin absorbs float rounding when a box is exactly as wide as its text.
    bool Fits(const std::string& s) const { return _m.Width(s, _size) <= _max + 1e-3f; }
    std::string Trimmed() const {
        std::string t = _line;
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
        return t;
    }
    float _size, _max;
    const TextMetrics& _m;
    std::vector<TextLine>& _out;
    std::string _line;
};
}  // namespace

std::vector<TextLine> BreakLines(std::string_view text, float size, float maxWidth, bool wrap,
                                 const TextMetrics& metrics) {
    std::vector<TextLine> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        const std::string_view paragraph = text.substr(start, nl == std::string_view::npos ? text.npos : nl - start);
        // The negated test also sends a NaN width here, along with zero and negative ones: the
        // paragraph stays whole.
        if (!wrap || !(maxWidth > 0.0f)) {
            lines.push_back({std::string(paragraph), metrics.Width(paragraph, size)});
        } else {
            LineBuilder builder(size, maxWidth, metrics, lines);
            for (const Piece& piece : Pieces(paragraph)) builder.Add(piece);
            builder.Flush();
        }
        // The check comes after the push, so "a\n" gives "a" and an empty line, and empty text
        // gives one empty line.
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace engine::ui
