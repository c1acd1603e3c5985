// The baseline of a game at rest: a minimal SDL program that opens a 540 x 960
// window with the software renderer, draws once and waits for events until it
// is closed (or for the seconds given).
#include <SDL.h>

#include <cstdlib>

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 140, 200, 230, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const Uint64 end = SDL_GetTicks64() + Uint64(seconds * 1000.0);
    for (SDL_Event e; SDL_GetTicks64() < end;) {
        if (SDL_WaitEventTimeout(&e, int(end - SDL_GetTicks64())) && e.type == SDL_QUIT) break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
