// The developer overlay, toggled with F1: frame time, game time and time
// scale, the scene's size, the session's figures. ImGui's own widgets: this
// window is for developers, not players.
#pragma once

namespace desktop {

struct DevFigures {
    float frameMs = 0;  // smoothed wall time of one whole frame
    float gameMs = 0;   // of it: the game's frame
    float drawMs = 0;   // of it: drawing
    int pixelWidth = 0;
    int pixelHeight = 0;
    int glyphs = 0;
};

void drawDevOverlay(const DevFigures& figures);

}  // namespace desktop
