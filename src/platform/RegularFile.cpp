/*
 * Reads a file into a byte buffer and reports the outcome as a status with a short reason. The
 * form that returns a value runs the in-place form on a fresh object. That one opens the path
 * first and judges the open descriptor, so the file checked is the file read, then reads on to the
 * end of the file. Bytes remain in the result only when the status is Read.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

RegularFile RegularFile::read(const std::string& path, std::size_t maxBytes) {
    RegularFile f;
    read(path, maxBytes, f);
    return f;
}

void RegularFile::read(const std::string& path, std::size_t maxBytes, RegularFile& f) {
    // The object may still hold an earlier read, so all three fields are reset; clear() keeps the
    // vector's room.
    f.status = Status::Missing;
    f.bytes.clear();
    f.error.clear();
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        f.status = (errno == ENOENT || errno == ENOTDIR) ? Status::Missing : Status::Unreadable;
        f.error = std::strerror(errno);
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        f.status = Status::Unreadable;
        f.error = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        f.status = Status::NotRegular;
        f.error = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    } else if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        f.status = Status::TooLarge;
        f.error = "it holds " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                  " this file can";
    } else {
        // One byte more than the limit is asked for, so growth while reading shows.
        f.bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t done = 0;
        f.status = Status::Read;
        // A 10-byte file gets an 11-byte buffer: once 10 bytes are in, the next read returns 0 and
        // ends the loop.
        while (done < f.bytes.size()) {
            const ssize_t n = ::read(fd, f.bytes.data() + done, f.bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                f.status = Status::Unreadable;
                f.error = std::strerror(errno);
                break;
            }
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
            if (done > maxBytes) {
                f.status = Status::TooLarge;
                f.error = "it grew past the " + std::to_string(maxBytes) + " bytes this file can hold";
                break;
            }
            // A full buffer within the limit means the file has grown. The room doubles up to one
            // byte past the limit, enough for the check above to notice an excess.
            if (done == f.bytes.size()) f.bytes.resize(std::min(f.bytes.size() * 2, maxBytes + 1));
        }
        f.bytes.resize(f.status == Status::Read ? done : 0);
    }
    ::close(fd);
    if (f.status != Status::Read) f.bytes.clear();
}

}  // namespace platform
