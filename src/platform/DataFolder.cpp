#include "platform/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string refusedLock(const std::string& lockPath, const char* because) {
    return "the lock file " + lockPath + " " + because +
           "; the game does not follow it or write through it (remove it, then start again)";
}

}  // namespace

std::string DataFolder::resolve(const std::string& given) {
    const std::string shown = "the data folder \"" + given + "\"";
    if (given.empty()) throw DataFolderError(shown + " is not named");
    std::error_code ec;
    // The kernel follows each part as it comes, symbolic links included; the
    // real path is taken only once the folder stands.
    fs::create_directories(given, ec);
    std::error_code kind;
    if (ec && !fs::is_directory(given, kind)) throw DataFolderError("cannot create " + shown + ": " + ec.message());
    const fs::path real = fs::canonical(given, ec);
    if (ec) throw DataFolderError("cannot use " + shown + ": " + ec.message());
    if (!fs::is_directory(real, ec)) throw DataFolderError("cannot use " + shown + ": it is not a folder");
    if (::access(real.c_str(), R_OK | W_OK | X_OK) != 0)
        throw DataFolderError("cannot use " + shown + ": " + std::strerror(errno));
    return real.string();
}

DataFolder::DataFolder(const std::string& given) : path_(resolve(given)) {
    const std::string lockPath = (fs::path(path_) / kLockFileName).string();
    // The lock file is the game's own: a link in its place (symbolic or hard)
    // would make the game truncate and write a file that may lie anywhere, so
    // it is never followed, and only a plain file of one name is taken.
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd_ < 0) {
        const int why = errno;
        if (why == ELOOP) throw DataFolderError(refusedLock(lockPath, "is a symbolic link"));
        throw DataFolderError("cannot open the lock file " + lockPath + ": " + std::strerror(why));
    }
    struct stat held {};
    const char* notPlain = nullptr;
    if (::fstat(fd_, &held) != 0)
        notPlain = "cannot be examined";
    else if (!S_ISREG(held.st_mode))
        notPlain = "is not a plain file";
    else if (held.st_nlink > 1)
        notPlain = "is a hard link to another file";
    if (notPlain) {
        ::close(fd_);
        fd_ = -1;
        throw DataFolderError(refusedLock(lockPath, notPlain));
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        char holder[32] = {};
        const ssize_t n = ::pread(fd_, holder, sizeof holder - 1, 0);
        ::close(fd_);
        fd_ = -1;
        if (why != EWOULDBLOCK)
            throw DataFolderError("cannot lock the data folder " + path_ + ": " + std::strerror(why));
        std::string pid = n > 0 ? std::string(holder, static_cast<std::size_t>(n)) : std::string();
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
        throw DataFolderError("the data folder " + path_ + " is in use by another instance of the game" +
                              (pid.empty() ? std::string() : " (process " + pid + ")") +
                              "; quit it first or choose another folder with --data");
    }
    // Who holds it, for the message of a second instance.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
    }
}

DataFolder::~DataFolder() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace platform
