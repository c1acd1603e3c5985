/*
 * Counts the living Libraries objects: the first starts SDL_image and SDL_ttf, and the last one
 * destroyed closes them.
 */
#include "platform/sdl/Libraries.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>

#include "platform/Log.h"

namespace engine::sdl {

namespace {
int users = 0;
bool fontsUp = false;
}  // namespace

Libraries::Libraries() {
    if (users++ == 0) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        IMG_Init(IMG_INIT_PNG);
        fontsUp = TTF_Init() == 0;
        if (!fontsUp) Log::Warning(std::string("Fonts: SDL_ttf did not start: ") + TTF_GetError() + "; text is not drawn");
    }
    // An object made while others live copies the first one's result; TTF_Init is not tried again
    // until the count has returned to zero.
    _fonts = fontsUp;
}

Libraries::~Libraries() {
    if (--users == 0) {
        if (fontsUp) TTF_Quit();
        fontsUp = false;
        IMG_Quit();
    }
}

}  // namespace engine::sdl
