// The desktop game: one game session shown in a window. Each frame: the
// window's events (quit, resize, minimise, keys), one game frame, then the
// picture: the station, the top bar, and the developer overlay (F1).
// In screenshot mode it plays a fixed number of frames at a fixed step and
// writes the last picture as a PNG.
#pragma once

#include <memory>
#include <string>

#include "DesktopOptions.h"

namespace desktop {

class DesktopGame {
public:
    explicit DesktopGame(const DesktopOptions& options);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    // Plays until the window closes (or, with a screenshot, for its frames).
    // Returns the process's exit code.
    int run();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace desktop
