#include "PngFile.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace desktop {

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A chunk: its length, type, data and the CRC of type and data.
void chunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data, std::size_t size) {
    put32(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    put32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

}  // namespace

bool writePngFile(const std::string& path, const std::uint8_t* rgba, int width, int height, std::string& error) {
    if (!rgba || width <= 0 || height <= 0) {
        error = "no picture to write to " + path;
        return false;
    }
    // Each row behind its filter byte: 1 (each byte less the one four to its
    // left), which turns the runs of one colour the pictures are made of
    // into runs of zeros.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> rows((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = rows.data() + (rowBytes + 1) * static_cast<std::size_t>(y);
        const std::uint8_t* in = rgba + rowBytes * static_cast<std::size_t>(y);
        out[0] = 1;
        for (std::size_t i = 0; i < 4 && i < rowBytes; ++i) out[1 + i] = in[i];
        for (std::size_t i = 4; i < rowBytes; ++i) out[1 + i] = static_cast<std::uint8_t>(in[i] - in[i - 4]);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_SPEED) != Z_OK) {
        error = "cannot compress the picture for " + path;
        return false;
    }

    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits a channel, RGBA, deflate, filtered rows, no interlace
    chunk(file, "IHDR", header.data(), header.size());
    chunk(file, "IDAT", packed.data(), packedSize);
    chunk(file, "IEND", nullptr, 0);

    // Written aside and moved over the name, so a failed write leaves no half picture.
    const std::string part = path + ".part";
    std::FILE* f = std::fopen(part.c_str(), "wb");
    const bool written = f && std::fwrite(file.data(), 1, file.size(), f) == file.size();
    const bool closed = f && std::fclose(f) == 0;
    std::error_code moved;
    if (written && closed) std::filesystem::rename(part, path, moved);
    if (!written || !closed || moved) {
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace desktop
