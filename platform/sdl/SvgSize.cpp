/*
 * Finds an SVG's declared size by scanning its text, without an XML parser. ReadSvgSize gets the
 * root tag's attribute text from RootTag, picks values out of it with Attribute and turns them
 * into pixels with Length, which reads through Number. The viewBox is consulted only when width or
 * height gives no length, and Usable has the last word on the result. The string views passed
 * between these helpers point into the caller's text, which must outlive them.
 */
#include "platform/sdl/SvgSize.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine::sdl {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The root element's start tag: "<svg" followed by a space, '/' or '>', outside
// comments, processing instructions and declarations; the text between "<svg"
// and its closing '>' (quoted values may hold '>').
std::optional<std::string_view> RootTag(std::string_view text) {
    std::size_t at = 0;
    while (true) {
        at = text.find('<', at);
        if (at == std::string_view::npos) return std::nullopt;
        std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--")) {
            // Searching from past the opener keeps its own dashes from counting as the end, as
            // they would in "<!-->".
            const std::size_t end = text.find("-->", at + 4);
            if (end == std::string_view::npos) return std::nullopt;
            at = end + 3;
            continue;
        }
        // Tested after comments, because "<!--" also starts with "<!".
        if (rest.starts_with("<?") || rest.starts_with("<!")) {
            const std::size_t end = text.find('>', at + 2);
            if (end == std::string_view::npos) return std::nullopt;
            at = end + 1;
            continue;
        }
        // An element: its name, with or without a namespace prefix.
        std::size_t n = at + 1;
        while (n < text.size() && !IsSpace(text[n]) && text[n] != '>' && text[n] != '/') ++n;
        std::string_view name = text.substr(at + 1, n - at - 1);
        // A prefixed root such as "svg:svg" is compared by its local part.
        if (const std::size_t colon = name.find(':'); colon != std::string_view::npos) name = name.substr(colon + 1);
        if (name != "svg") return std::nullopt;  // the root element is something else
        char quote = 0;
        for (std::size_t i = n; i < text.size(); ++i) {
            const char c = text[i];
            // Inside a value only the same kind of quote ends it, so '>' and the other quote are
            // passed over.
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                // A self-closing tag leaves its '/' at the end of this view, and Attribute skips
                // it.
                return text.substr(n, i - n);
            }
        }
        return std::nullopt;
    }
}

// The value of attribute `name` in a start tag's attribute text.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    std::size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && (IsSpace(tag[i]) || tag[i] == '/')) ++i;
        const std::size_t nameStart = i;
        while (i < tag.size() && !IsSpace(tag[i]) && tag[i] != '=' && tag[i] != '/') ++i;
        const std::string_view attribute = tag.substr(nameStart, i - nameStart);
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        // A name without '=' has no value; the scan goes on with the next name.
        if (i >= tag.size() || tag[i] != '=') {
            if (i == nameStart) ++i;  // a stray character
            continue;
        }
        ++i;
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size()) return std::nullopt;
        std::string_view value;
        if (tag[i] == '"' || tag[i] == '\'') {
            const char quote = tag[i];
            const std::size_t end = tag.find(quote, i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            value = tag.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            const std::size_t start = i;
            while (i < tag.size() && !IsSpace(tag[i])) ++i;
            value = tag.substr(start, i - start);
        }
        // The name must match exactly, case and prefix included, so "stroke-width" is not taken
        // for "width"; the first match wins.
        if (attribute == name) return value;
    }
    return std::nullopt;
}

// A number at the front of `text` (leading spaces skipped); the rest follows.
std::optional<double> Number(std::string_view& text) {
    std::size_t i = 0;
    while (i < text.size() && (IsSpace(text[i]) || text[i] == ',')) ++i;
    std::size_t end = i;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    bool digits = false;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end, digits = true;
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end, digits = true;
    }
    if (!digits) return std::nullopt;
    // The exponent is taken only when a digit follows the 'e', so "2em" reads as 2 and leaves "em"
    // for Length to refuse.
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t e = end + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        if (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e]))) {
            while (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e]))) ++e;
            end = e;
        }
    }
    // strtod needs a terminated string, which a view does not promise. A number too large, such as
    // 1e999, becomes infinity, and as a side it is refused by Usable.
    const std::string copy(text.substr(i, end - i));
    const double v = std::strtod(copy.c_str(), nullptr);
    // Consumed only on success, so the next call starts after this number; on failure the text is
    // left as it was.
    text.remove_prefix(end);
    return v;
}

// A length in pixels; nullopt when absent, relative or unreadable.
std::optional<double> Length(std::optional<std::string_view> value) {
    if (!value) return std::nullopt;
    std::string_view rest = *value;
    const std::optional<double> v = Number(rest);
    if (!v) return std::nullopt;
    while (!rest.empty() && IsSpace(rest.back())) rest.remove_suffix(1);
    while (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
    // k is pixels per unit at 96 to the inch: "72pt" becomes 96, and so does "25.4mm".
    double k = 0;
    if (rest.empty() || rest == "px") k = 1;
    else if (rest == "pt") k = 96.0 / 72.0;
    else if (rest == "pc") k = 16;
    else if (rest == "mm") k = 96.0 / 25.4;
    else if (rest == "cm") k = 96.0 / 2.54;
    else if (rest == "in") k = 96;
    else return std::nullopt;  // %, em, ex: relative to what is not known here
    return *v * k;
}

bool Usable(double v) { return std::isfinite(v) && v > 0 && v <= MaxDeclaredSvgSide; }

}  // namespace

std::optional<SvgSize> ReadSvgSize(std::string_view text, std::string* problem) {
    auto fail = [&](std::string why) -> std::optional<SvgSize> {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    const std::optional<std::string_view> tag = RootTag(text);
    if (!tag) return fail("it has no <svg> root element");
    std::optional<double> width = Length(Attribute(*tag, "width"));
    std::optional<double> height = Length(Attribute(*tag, "height"));
    if (!width || !height) {
        if (std::optional<std::string_view> box = Attribute(*tag, "viewBox")) {
            std::string_view rest = *box;
            // The declarators run left to right, so the four calls take the box's numbers in
            // order; Number skips commas too, so "0,0,24,24" reads like "0 0 24 24".
            const auto x = Number(rest), y = Number(rest), w = Number(rest), h = Number(rest);
            // With width 50 and a 200 x 100 box, height becomes 50 * 100 / 200 = 25. A box side
            // that is not above zero is never divided by; the last branch then copies the box's
            // size and Usable refuses it.
            if (x && y && w && h) {
                // One side given, the other from the box's ratio.
                if (width && !height && *w > 0) height = *width * *h / *w;
                else if (height && !width && *h > 0) width = *height * *w / *h;
                else width = *w, height = *h;
            }
        }
    }
    if (!width || !height) return fail("it declares no size (no width and height, no viewBox)");
    if (!Usable(*width) || !Usable(*height))
        return fail("its declared size " + std::to_string(*width) + " x " + std::to_string(*height) +
                    " is not a picture size (above 0, at most " + std::to_string(int(MaxDeclaredSvgSide)) + ")");
    return SvgSize{*width, *height};
}

}  // namespace engine::sdl
