// The save file on disk: where it lives, and writing and reading it so that
// the player never loses the last good save.
//
// Save writes the new record through the durable writer (platform/AtomicFile:
// a uniquely named temporary file, flushed), keeps the current good file as
// "<file>.bak" (one generation old), and only then moves the new one into
// place. A record the reader would refuse (Nrbf::encode says which limit) is
// not written at all: the save fails, saying why, and the files stay as they
// are. Load keeps a file it cannot decode aside as "<file>.damaged-<time>"
// (the newest kDamagedCopiesKept of them are kept, older ones removed),
// recovers the newest complete temporary save when the main file is gone or
// damaged (a save cut short between the two steps), then tries the backup, and
// only then gives the default.
//
// A save path that is not a file (a folder) or a file that cannot be read for
// lack of permission is not damage: Load throws SaveAccessError and Save
// refuses, and neither touches it.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"
#include "progress/save/NrbfCodec.h"
#include "progress/save/SavedGameData.h"

namespace Core::Utilities {

class SaveAccessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SaveLoadManager {
public:
    // persistent data folder + "/MyData/" + folderName + "/"
    static std::string DetermineSavePath(std::string_view folderName);
    // fileName + ".binary"
    static std::string DetermineSaveFileName(std::string_view fileName);

    // True when the record is safely on disk; on failure the previous file is
    // intact and error (when given) says why. A save that is in place while
    // the previous one could not be kept as the backup is still true; then
    // backupError (when given) says why the backup is missing, else it is
    // left empty.
    static bool Save(const SavedGameData& saveObject, std::string_view fileName, std::string_view foldername,
                     std::string* error = nullptr, std::string* backupError = nullptr);
    static bool Save(const GameDataDomain& saveObject, std::string_view fileName, std::string_view foldername,
                     std::string* error = nullptr, std::string* backupError = nullptr);

    // Throws SaveAccessError for a save that exists but cannot be used.
    static std::optional<SavedGameData> Load(std::string_view fileName, std::string_view foldername,
                                             std::optional<SavedGameData> defaultObject = std::nullopt);

    // The same on a full file path (the folder is created as needed).
    static bool SaveToPath(const SavedGameData& saveObject, const std::string& path, std::string* error = nullptr,
                           std::string* backupError = nullptr);
    static std::optional<SavedGameData> LoadFromPath(const std::string& path,
                                                     std::optional<SavedGameData> defaultObject = std::nullopt);

    // The record LoadFromPath would give, read without changing anything on
    // disk: a file that cannot be decoded is logged and left where it is.
    static std::optional<SavedGameData> ReadFromPath(const std::string& path);

    // Files larger than this are not save files of ours and are not read (the
    // writer's limit too).
    static constexpr std::size_t kMaxFileBytes = Nrbf::kMaxStreamBytes;
    // The copies of damaged files kept aside beside each file, the newest.
    static constexpr std::size_t kDamagedCopiesKept = 5;
};

// One save file written again and again (the periodic save): its names are
// worked out once, and the saved form, the stream, the file in place and the
// record it decodes to are kept from one save to the next, so a save of a
// record of the shape saved before allocates nothing. Each save takes the
// steps SaveLoadManager::SaveToPath takes (which makes one of these for the
// one save): the same checks, the same backup, the same order of flushes.
class SaveWriter {
public:
    // A full file path, as SaveToPath takes it; nothing is made on disk yet.
    explicit SaveWriter(std::string_view path);
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    const std::string& path() const { return path_; }

    // As SaveLoadManager::SaveToPath.
    bool save(const SavedGameData& record, std::string* error = nullptr, std::string* backupError = nullptr);
    // The live record's complete saved form, as SaveLoadManager::Save writes it.
    bool save(const GameDataDomain& live, std::string* error = nullptr, std::string* backupError = nullptr);

private:
    bool keepBackup(std::string& why);

    std::string path_, folder_, backup_;
    std::string linkPrefix_, link_;  // the backup's hard link is made under a temporary name first
    platform::AtomicFile file_, backupCopy_;
    SavedGameData saved_;  // the live record's saved form
    std::vector<std::uint8_t> stream_;
    platform::RegularFile current_;  // the file in place before the save
    SavedGameData currentRecord_;    // what it decodes to
    std::string currentWhy_;         // why it cannot be used, when it cannot
};

}  // namespace Core::Utilities
