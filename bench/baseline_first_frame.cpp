// The baseline of the windowed cold start: a minimal SDL program that opens
// the same 540 x 960 window, the same renderer and the font the game uses,
// draws one picture (the game's background, rasterised at the window's size)
// and presents it, then exits. With --offscreen it draws into a surface and
// writes a PNG instead (the baseline of the screenshot mode).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    const bool offscreen = argc > 1 && std::strcmp(argv[1], "--offscreen") == 0;
    const std::string picture = std::string(WRIGGLE_CONTENT) + "/art/background.svg";
    const int w = 540, h = 960;
    SDL_Renderer* renderer = nullptr;
    SDL_Window* window = nullptr;
    SDL_Surface* target = nullptr;
    if (offscreen) {
        target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(target);
    } else {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
        window = SDL_CreateWindow("baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    }
    if (!renderer) return 1;
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 40);
    SDL_RWops* file = SDL_RWFromFile(picture.c_str(), "rb");
    SDL_Surface* surface = file ? IMG_LoadSizedSVG_RW(file, w, h) : nullptr;
    if (file) SDL_RWclose(file);
    if (!surface) return 1;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    if (offscreen) IMG_SavePNG(target, argc > 2 ? argv[2] : "/dev/null");
    if (font) TTF_CloseFont(font);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(surface);
    SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (target) SDL_FreeSurface(target);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return 0;
}
