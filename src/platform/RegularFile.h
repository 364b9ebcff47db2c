// Reading a whole file that the player's folder holds, bounded: the kind of
// the path is checked on the open file first (a folder, a device or a pipe is
// not read), and at most the limit is read, so /dev/zero or a file that grows
// while it is read never costs more memory than the limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct RegularFile {
    enum class Status {
        Read,        // bytes holds the whole file
        Missing,     // nothing at the path (or a parent is not a folder)
        NotRegular,  // a folder, device, pipe or socket
        TooLarge,    // more than the limit
        Unreadable,  // it exists but cannot be read (permission, I/O error)
    };
    Status status = Status::Missing;
    std::vector<std::uint8_t> bytes;
    std::string error;  // why, when not Read: "it is a folder", "Permission denied", ...

    bool ok() const { return status == Status::Read; }

    static RegularFile read(const std::string& path, std::size_t maxBytes);
    // The same into a file read before, whose bytes' room is reused: a file
    // read again and again (the save before each save) allocates nothing once
    // its room suffices.
    static void read(const std::string& path, std::size_t maxBytes, RegularFile& into);
};

}  // namespace platform
