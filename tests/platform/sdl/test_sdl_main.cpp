// SDL keeps a little global state (hints, pixel formats) until SDL_Quit.
#include <gtest/gtest.h>

#include <SDL.h>

namespace {
struct SdlShutdown : testing::Environment {
    void TearDown() override { SDL_Quit(); }
};
const auto* const shutdown = testing::AddGlobalTestEnvironment(new SdlShutdown);
}  // namespace
