// The one durable file writer of the game: a whole file is replaced so that a
// reader (or a process killed at any moment) sees the old file or the new one,
// complete, never a mix.
//
// The new contents go to a temporary file beside the target with a name no
// other writer uses ("<target>.tmp-<pid>-<n>", created exclusively), are
// flushed to the disk, and the file is renamed over the target; then the
// folder is flushed so the rename itself survives a power cut. Used by the
// save (SaveLoadManager, which puts its backup in place between the two steps)
// and by the desktop native part (the purchase history).
//
// A writer kept for a file replaced again and again (the periodic save) is
// made with NotYet and begin()s each replacement: the names are worked out
// in room kept from the last one, so a warm replacement allocates nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

class AtomicFile {
public:
    // Creates the temporary file for target (its folder must exist); ok()
    // tells whether that worked, error() why not.
    explicit AtomicFile(std::string target);
    // Makes nothing until begin().
    struct NotYet {};
    AtomicFile(std::string target, NotYet);
    // Removes the temporary file unless it was committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& target() const { return target_; }
    const std::string& temporaryPath() const { return temp_; }

    // Starts a replacement of target: a new temporary file, as the
    // constructor makes it (the one of the last replacement, unless it was
    // committed, is removed first). False, with error(), when it cannot be made.
    bool begin();

    // Ends a replacement that is not to be committed: its temporary file is
    // closed and removed (the destructor does the same). After a commit it
    // only forgets the name.
    void abandon();

    // Writes all bytes and flushes them to the disk; false (with error()) on failure.
    bool write(std::span<const std::uint8_t> bytes);
    bool write(std::string_view text);
    // Renames the flushed file over the target and flushes the folder.
    bool commit();

    // "<target>.tmp-": what every temporary file of target begins with.
    static std::string temporaryPrefix(const std::string& target);

private:
    bool fail(const std::string& what);

    std::string target_;
    std::string folder_;  // target's, flushed after the rename
    std::string temp_;
    std::string error_;
    int fd_ = -1;
    bool written_ = false;
    bool committed_ = false;
};

// Replaces path with contents through an AtomicFile, creating its folder when
// needed. True on success; on failure the old file is unchanged and error
// (when given) says why.
bool writeFileAtomically(const std::string& path, std::string_view contents, std::string* error = nullptr);

// Flushes a folder's entries (a rename or a new file in it) to the disk.
void syncFolder(const std::string& folder);

// A path with its repeated separators collapsed ("a//b" is "a/b"). Unlike a
// lexical normalisation, "x/../y" is left alone: "x" may be a symbolic link.
std::string collapseSeparators(std::string_view path);

}  // namespace platform
