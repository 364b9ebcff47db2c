// The developer overlay, toggled with F1: frame time, game time and time
// scale, the scene's size, the traffic's figures, and the logic graph drawn
// over the station (nodes as dots, terminals larger, links as lines towards
// the node they lead to). ImGui's own widgets: this is for developers, not players.
#pragma once

struct ImDrawList;

namespace engine {
class Camera;
}

namespace desktop {

// Where the last drawn frame's time went, in milliseconds.
struct DrawPhases {
    float tessellate = 0;       // the painter's triangles
    float fill = 0;             // filling them (on our side, or in SDL's renderer)
    float upload = 0;           // the station's picture into the renderer (software fill only)
    float interface = 0;        // the screens and the overlay (Dear ImGui)
    float screens = 0;          // of it: the screens laid out and put in Dear ImGui's list (UiPainter)
    int screenItems = 0;        // the screens' items drawn
    float present = 0;          // the renderer's present
    bool ownFill = false;       // the station was filled on our side
    bool ownInterface = false;  // and the interface over it
};

struct DevFigures {
    float frameMs = 0;  // smoothed wall time of one whole frame
    float gameMs = 0;   // of it: the game's frame
    float drawMs = 0;   // of it: drawing
    int pixelWidth = 0;
    int pixelHeight = 0;
    int glyphs = 0;
    int shapes = 0;
    int triangles = 0;
    int worked = 0;     // shapes whose polygons were worked out again (the others were kept)
    float redrawn = 0;  // the share of the station's picture filled again (our fill)
    DrawPhases phases;  // of the last drawn frame, not smoothed
};

void drawDevOverlay(const DevFigures& figures);
// The logic graph of the running station through the camera, into list.
void drawLogicGraph(ImDrawList& list, const engine::Camera& camera, float pixelWidth, float pixelHeight);

}  // namespace desktop
