// The station's picture filled by two threads at once when a helper thread
// is given (HelperThread.h): the painter's triangles go to two rasters on the
// same pixels, the upper rows filled on the calling thread, the lower ones on
// the helper; the split follows where the work is, so both take about as
// long. Each pixel sees the same triangles in the same order either way, so
// the picture is the same as one thread's, bit for bit. Without a helper one
// raster fills it all.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "SoftwareRaster.h"

namespace desktop {

class HelperThread;
class StationPainter;

class BandedFill {
public:
    // Clears the lent picture (pitch bytes a row) to the floor's colour and
    // fills the painter's last triangles over it; returns when all is drawn.
    void draw(const StationPainter& painter, std::uint32_t* pixels, int width, int height, int pitch, SDL_Color floor,
              HelperThread* helper);

private:
    SoftwareRaster upper_, lower_;
    float split_ = 0.5f;  // the share of the rows filled on the calling thread
};

}  // namespace desktop
