#pragma once
// Draws the items of the canvas (the frame renderer calls it for each canvas
// unit it draws): images (stretched or nine-slice), plain rectangles and lines
// of text, each clipped to its clip rectangle, at the scale of the 9:16
// letterbox. Also measures text with the same font, for the UI's layout
// (CanvasRenderer::Metrics).
#include <cstdint>
#include <vector>

#include "platform/DrawList.h"
#include "platform/sdl/Images.h"
#include "platform/sdl/ScreenSpace.h"
#include "platform/sdl/Text.h"
#include "platform/ui/TextLayout.h"

struct SDL_Renderer;
struct SDL_Rect;

namespace engine::sdl {

class CanvasRenderer {
public:
    CanvasRenderer(SDL_Renderer* renderer, ImageCache& images);
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // One item, `k` target pixels per canvas pixel, the canvas's origin at
    // `origin`, drawn only inside `bound` (the clip in force, which is set again after).
    void DrawItem(const CanvasItem& item, float k, Vector2 origin, const SDL_Rect& bound);
    void EndFrame() { _text.EndFrame(); }

    // Text measured with the font the canvas draws with (the headless
    // approximation when there is no font).
    const ui::TextMetrics& Metrics() const { return _metrics; }
    TextCache& Text() { return _text; }

private:
    class FontMetrics final : public ui::TextMetrics {
    public:
        explicit FontMetrics(TextCache& text) : _text(text) {}
        float Width(std::string_view utf8, float size) const override;
        float LineHeight(float size) const override;

    private:
        TextCache& _text;
    };
    void Draw(const CanvasItem& item, float k, Vector2 origin, const SDL_Rect& bound);

    SDL_Renderer* _renderer;
    ImageCache& _images;
    TextCache _text;
    FontMetrics _metrics;
};

}  // namespace engine::sdl
