// Where a player would tap, for scripts that play the window (the live-window
// test drives it with xdotool): with --where FILE the game writes this file
// twice a second. Tab-separated lines, positions in window points (where the
// mouse goes), each a point whose tap reaches the thing named:
//   frame     N
//   money     12345                       the balance, in decimal
//   popup     Popup_Info                  the popup on screen, "-" for none
//   view      Transport/LvUp Facility     each view on screen
//   button    PATH  X  Y  enabled|disabled
//             each button of the interface a tap reaches, by its path from the canvas
//   facility  ID  X  Y                    each facility of the station a tap reaches (built ones)
//   building  ID  X  Y                    each hall of the station a tap reaches (open ones)
//   facility-away / building-away  ID  X  Y
//             one a tap cannot reach from this view: where its centre lies (off
//             the screen, or under the interface), to pan the camera towards
// The file is replaced whole (written aside, then renamed), so a reader never
// sees half of one.
#pragma once

#include <string>

namespace desktop {

class TapTargets {
public:
    explicit TapTargets(std::string file) : file_(std::move(file)) {}

    // Called every frame after the picture is drawn; writes every half second
    // of real time. pointsPerPixel turns picture pixels into window points.
    void frame(float realSeconds, float pointsPerPixelX, float pointsPerPixelY);
    // Writes now; false (with a log line) when the file cannot be written.
    bool write(float pointsPerPixelX, float pointsPerPixelY);

private:
    std::string file_;
    float sinceWritten_ = 1.0f;  // the first frame writes
    long frames_ = 0;
    bool failed_ = false;
};

}  // namespace desktop
