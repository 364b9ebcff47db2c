// The station's picture: cleared to the floor's colour and the painter's
// last polygons filled over it, into pixels lent for the frame (the window's
// streaming texture), the interface then drawn over it there.
//
// While little changes from one frame to the next (the station standing
// still, a few passengers walking), the picture is kept from frame to frame
// and drawn again only where the painter's last tessellation changed it
// (StationPainter's damage, marked on a grid of tiles, DirtyTiles.h): each
// marked tile is cleared and every polygon over it filled again, cut to it,
// in the painter's order, so its pixels are those a fill of the whole
// picture gives, bit for bit; the kept picture is then copied into the lent
// pixels. Where much changed, the whole picture is filled straight there.
//
// With a helper thread (HelperThread.h) the rows are shared: the upper ones
// drawn (and copied) on the calling thread, the lower ones on the helper; the
// split follows where the work is, so both take about as long.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "DirtyTiles.h"
#include "SoftwareRaster.h"

namespace desktop {

class HelperThread;
class StationPainter;

class BandedFill {
public:
    // The kept picture is drawn again by its tiles while at most this share
    // of them changed (1: always; 0: only while nothing changed).
    explicit BandedFill(float keepUpTo = kKeepUpTo) : keepUpTo_(keepUpTo) {}

    // The station's picture over a floor of that colour, from the painter's
    // last tessellation, in the lent picture (pitch bytes a row); returns
    // when all is drawn.
    void draw(const StationPainter& painter, std::uint32_t* pixels, int width, int height, int pitch, SDL_Color floor,
              HelperThread* helper);
    // The share of the picture's tiles drawn again in the last draw (1 when filled whole).
    float redrawn() const { return redrawn_; }

private:
    // Up to this share of the tiles changed, the kept picture is drawn again
    // there and copied out. Beyond it the whole picture is filled straight
    // into the lent pixels: the passengers walk where the station's polygons
    // are thickest, so cutting every polygon to the tiles under them soon
    // costs more than filling the picture whole, and the copy comes on top.
    static constexpr float kKeepUpTo = 0.08f;

    enum class Way : std::uint8_t {
        Straight,  // the whole picture filled into the lent pixels
        Kept,      // the whole picture filled into the kept one, then copied
        Tiles,     // the kept picture's changed tiles filled again, then copied
    };
    void drawRows(const StationPainter& painter, SoftwareRaster& raster, int from, int to, SDL_Color floor,
                  Way way) const;

    std::vector<std::uint32_t> kept_;  // the station's picture, keptWidth_ by keptHeight_
    int keptWidth_ = 0, keptHeight_ = 0;
    std::uint64_t keptFrame_ = 0;  // the painter's tessellation it shows; 0: none
    std::uint32_t keptFloor_ = 0;
    DirtyTiles dirty_;
    float keepUpTo_;
    float redrawn_ = 1;
    SoftwareRaster upper_, lower_;
    float split_ = 0.5f;  // the share of the rows drawn on the calling thread
};

}  // namespace desktop
