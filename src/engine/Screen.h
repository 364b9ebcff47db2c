// The screen of the running engine, in pixels: the device profile's size at
// start, changed by the front end when its window is resized. It is the
// input state's screen (Input.h), read here by the cameras.
#pragma once

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // Keeps the pixels per point; sizes below 1 pixel are refused with an error line.
    static void setSize(int width, int height);
};

}  // namespace engine
