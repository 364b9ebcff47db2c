// An interrupt (SIGINT, Ctrl-C) or a termination request (SIGTERM) asks the
// desktop game to quit the way the player's closing of the window does: the
// loop ends at the next frame and the quit saves. The handlers are the game's
// own, from the program's start (SDL is told to leave the signals alone), so
// a signal that arrives while the game still loads is not lost either, and a
// screenshot run stops too instead of drawing its remaining frames.
#pragma once

namespace desktop {

// Installs the handlers (the program calls it once, first).
void catchQuitSignals();
// True once either signal has arrived.
bool quitSignalled();

}  // namespace desktop
