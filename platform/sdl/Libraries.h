#pragma once
// SDL's image and font libraries, held open while any part of the backend
// needs them (the window, an offscreen renderer, a test).
namespace engine::sdl {

class Libraries {
public:
    Libraries();
    ~Libraries();
    Libraries(const Libraries&) = delete;
    Libraries& operator=(const Libraries&) = delete;
    // False when the font library could not start (text is then not drawn).
    bool FontsReady() const { return _fonts; }

private:
    bool _fonts = false;
};

}  // namespace engine::sdl
