/*
 * Turns SIGINT and SIGTERM into one atomic flag, set by the handler, read by polling and never
 * cleared.
 */
#include "QuitSignal.h"

#include <SDL.h>

#include <atomic>
#include <csignal>

namespace desktop {

namespace {
std::atomic<bool> g_quitSignalled{false};
extern "C" void onQuitSignal(int) { g_quitSignalled = true; }
}  // namespace

void catchQuitSignals() {
    // SDL reads this hint while initialising, so set it before SDL_Init.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::signal(SIGINT, onQuitSignal);
    std::signal(SIGTERM, onQuitSignal);
}

bool quitSignalled() { return g_quitSignalled; }

}  // namespace desktop
