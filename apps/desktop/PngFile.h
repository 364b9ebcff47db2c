// The pictures the desktop game writes (--screenshot, --shots): PNG files of
// 8-bit RGBA pixels, deflated by zlib at its fastest. A screenshot is most of
// a short run's time at stb's slow deflate; zlib's fastest level writes the
// same pixels in a fraction of it, in a somewhat larger file.
#pragma once

#include <cstdint>
#include <string>

namespace desktop {

// rgba: width by height pixels, four bytes each, rows packed. False, with a
// message in error, when the file cannot be written; nothing is left half
// written under the name then.
bool writePngFile(const std::string& path, const std::uint8_t* rgba, int width, int height, std::string& error);

}  // namespace desktop
