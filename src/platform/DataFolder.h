// The player's data folder, held for one run of the game: resolved once (the
// folder is created, then named by its real path, so "link/../data" means what
// the file system makes of it, for the save and every store alike) and locked
// exclusively (an advisory lock on "station.lock" in it), so a second instance
// on the same folder stops at its start and never touches the first one's files.
//
// The lock file is never followed: a symbolic or hard link, or anything but a
// plain file, at "station.lock" is refused (the game would otherwise truncate
// the link's target, which may lie outside the folder).
//
// A folder that cannot be created or used, one another instance holds, or one
// whose lock file is refused, is a DataFolderError: the front ends print its
// message and exit 1.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class DataFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataFolder {
public:
    static constexpr const char* kLockFileName = "station.lock";

    // Resolves and locks the folder; throws DataFolderError.
    explicit DataFolder(const std::string& path);
    // Releases the lock (the lock file stays: removing it would race the next instance).
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // The real, absolute path of the folder.
    const std::string& path() const { return path_; }

    // The folder made, its real path, and checked to be a writable folder;
    // throws DataFolderError naming the given path and the reason.
    static std::string resolve(const std::string& path);

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace platform
