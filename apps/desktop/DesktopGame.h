// The desktop game: one game session shown in a window. Each frame: the
// window's events (quit, resize, minimise, keys), one game frame, then the
// picture: the station, the screens (the main screen with its top bar among
// them), and the developer overlay (F1).
// In screenshot mode it plays a fixed number of frames at a fixed step and
// writes the last picture as a PNG.
#pragma once

#include <memory>
#include <string>

#include "DesktopOptions.h"

namespace PassengerOrvellan {
class GameSession;
}

namespace desktop {

struct DevFigures;

class DesktopGame {
public:
    explicit DesktopGame(const DesktopOptions& options);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    // Plays until the window closes (or, with a screenshot, for its frames).
    // Returns the process's exit code.
    int run();

    // The window's loop a piece at a time, for benchmarks: one frame of the
    // game, drawn and shown or not; one picture of the station as it stands,
    // the game not moved on; the figures of the last drawn frame. With SDL's
    // software renderer the station is filled on our side, with a second
    // thread where there is a second core, unless told not to (to compare).
    void playFrame(float seconds, bool drawn);
    void drawFrame();
    void useOwnFill(bool on);
    void useOwnInterfaceFill(bool on);  // with our fill, Dear ImGui's triangles too (else SDL draws them)
    void useHelperThread(bool on);
    const DevFigures& figures() const;
    PassengerOrvellan::GameSession& session();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace desktop
