// Writing and reading the save file.
//
// A save never writes over the file it replaces: the stream goes to a uniquely
// named file in the same folder and is flushed to the disk; the current file
// (when it still decodes) becomes the backup through a hard link (or a flushed
// copy) unless the backup already is that file; the new file is renamed over
// the old one and the folder is flushed. A process killed at any moment thus
// leaves the old or the new save in place, complete, or (between setting a
// damaged file aside and the rename) the new one complete under its temporary
// name, which the next load recovers. The data folder is held by one instance
// (platform/DataFolder), so every temporary file found at a load is a leftover.
#include "progress/save/SaveLoadManager.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"
#include "progress/save/NrbfCodec.h"

namespace Core::Utilities {

namespace fs = std::filesystem;
using platform::RegularFile;

namespace {

std::string lastError() { return std::strerror(errno); }

void logError(const std::string& text) { engine::Log::error("SaveLoadManager: " + text); }

bool failed(std::string* error, const std::string& why) {
    logError(why);
    if (error) *error = why;
    return false;
}

enum class Found {
    Missing,
    Good,
    Bad,       // there, but not a save of ours: kept aside, never deleted
    Unusable,  // there, but not ours to judge (a folder, no permission): left alone
};

// What the save file at path is: read into file and decoded into record, both
// reused; why says what is wrong when it is not Good.
Found check(const std::string& path, RegularFile& file, SavedGameData& record, std::string& why) {
    RegularFile::read(path, SaveLoadManager::kMaxFileBytes, file);
    switch (file.status) {
        case RegularFile::Status::Missing:
            return Found::Missing;
        case RegularFile::Status::NotRegular:
        case RegularFile::Status::Unreadable:
            why = file.error;
            return Found::Unusable;
        case RegularFile::Status::TooLarge:
            why = file.error;
            return Found::Bad;
        case RegularFile::Status::Read:
            break;
    }
    return Nrbf::decode(file.bytes, record, why) ? Found::Good : Found::Bad;
}

struct Attempt {
    Found found = Found::Missing;
    std::optional<SavedGameData> record;
    std::string why;
};

Attempt readSave(const std::string& path) {
    Attempt a;
    RegularFile file;
    SavedGameData record;
    a.found = check(path, file, record, a.why);
    if (a.found == Found::Good) a.record = std::move(record);
    return a;
}

std::string folderOf(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;  // a bare file name lives in the working folder
}

// The copies of path kept aside, "<file>.damaged-<yyyymmdd-hhmmss>[-<n>]",
// oldest first (by their stamp, then their number); other names are not ours.
std::vector<fs::path> damagedCopies(const std::string& path) {
    struct Copy {
        std::string stamp;
        unsigned long n;
        fs::path file;
    };
    const std::string prefix = fs::path(path).filename().string() + ".damaged-";
    constexpr std::size_t kStamp = 15;  // 20270102-103000
    auto digits = [](std::string_view s) {
        return !s.empty() && s.size() < 10 &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    std::vector<Copy> found;
    std::error_code ec;
    fs::directory_iterator it(folderOf(path), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string f = it->path().filename().string();
        if (!f.starts_with(prefix) || f.size() < prefix.size() + kStamp) continue;
        const std::string_view rest = std::string_view(f).substr(prefix.size());
        const std::string_view stamp = rest.substr(0, kStamp), more = rest.substr(kStamp);
        if (!digits(stamp.substr(0, 8)) || stamp[8] != '-' || !digits(stamp.substr(9))) continue;
        unsigned long n = 1;
        if (!more.empty()) {
            if (more[0] != '-' || !digits(more.substr(1))) continue;
            n = std::stoul(std::string(more.substr(1)));
        }
        found.push_back({std::string(stamp), n, it->path()});
    }
    std::sort(found.begin(), found.end(),
              [](const Copy& a, const Copy& b) { return a.stamp != b.stamp ? a.stamp < b.stamp : a.n < b.n; });
    std::vector<fs::path> out;
    out.reserve(found.size());
    for (auto& c : found) out.push_back(std::move(c.file));
    return out;
}

// A file that keeps failing to load (written by a build whose limits differed,
// say) would otherwise leave a copy at every start: only the newest are kept.
void pruneDamagedCopies(const std::string& path) {
    const auto copies = damagedCopies(path);
    if (copies.size() <= SaveLoadManager::kDamagedCopiesKept) return;
    for (std::size_t k = 0; k + SaveLoadManager::kDamagedCopiesKept < copies.size(); ++k) {
        std::error_code ec;
        if (fs::remove(copies[k], ec))
            engine::Log::info("SaveLoadManager: removed the old damaged copy " + copies[k].string() + " (the newest " +
                              std::to_string(SaveLoadManager::kDamagedCopiesKept) + " are kept)");
    }
}

// Moves a file that cannot be read aside under a new name; the newest few such
// copies are kept.
void keepAside(const std::string& path) {
    char stamp[32];
    const auto now = static_cast<std::time_t>(engine::WallClock::unixSeconds());
    std::tm tm{};
    ::gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string target = path + ".damaged-" + stamp;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) target = path + ".damaged-" + stamp + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0)
        logError("cannot move the damaged file " + path + " aside: " + lastError());
    else
        logError("the damaged file is kept as " + target);
    pruneDamagedCopies(path);
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void appendNumber(std::string& text, long long n) {
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// The temporary files of path's saves (and of its backup's copies) in its folder.
std::vector<fs::path> temporaries(const std::string& path, bool backupsToo) {
    const std::string prefix = fs::path(platform::AtomicFile::temporaryPrefix(path)).filename().string();
    const std::string bakPrefix = fs::path(platform::AtomicFile::temporaryPrefix(path + ".bak")).filename().string();
    std::vector<fs::path> out;
    std::error_code ec;
    fs::directory_iterator it(folderOf(path), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string f = it->path().filename().string();
        if (f.starts_with(prefix) || (backupsToo && f.starts_with(bakPrefix))) out.push_back(it->path());
    }
    return out;
}

void removeTemporaries(const std::string& path) {
    for (const auto& t : temporaries(path, true)) {
        std::error_code ec;
        fs::remove(t, ec);
    }
}

// The newest temporary save that decodes whole, moved into place as path.
std::optional<SavedGameData> recoverTemporary(const std::string& path) {
    struct Candidate {
        fs::file_time_type time;
        fs::path file;
    };
    std::vector<Candidate> found;
    for (const auto& t : temporaries(path, false)) {
        std::error_code ec;
        const auto time = fs::last_write_time(t, ec);
        if (!ec) found.push_back({time, t});
    }
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        return a.time != b.time ? a.time > b.time : a.file.filename() > b.file.filename();
    });
    for (const auto& c : found) {
        Attempt a = readSave(c.file.string());
        if (a.found != Found::Good) continue;
        if (::rename(c.file.c_str(), path.c_str()) != 0) {
            logError("cannot move the complete save " + c.file.string() + " into place: " + lastError());
            return std::nullopt;
        }
        platform::syncFolder(folderOf(path));
        logError("recovered the save written last, which was cut short before it was moved into place");
        return std::move(a.record);
    }
    return std::nullopt;
}

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
    const std::string text = "the save " + path + " cannot be used (" + why +
                             "); it is left as it is: make it a readable file or choose another data folder";
    logError(text);
    throw SaveAccessError(text);
}

}  // namespace

std::string SaveLoadManager::DetermineSavePath(std::string_view folderName) {
    return engine::Device::persistentDataPath() + "/MyData/" + std::string(folderName) + "/";
}

std::string SaveLoadManager::DetermineSaveFileName(std::string_view fileName) {
    return std::string(fileName) + ".binary";
}

bool SaveLoadManager::Save(const SavedGameData& saveObject, std::string_view fileName, std::string_view foldername,
                           std::string* error, std::string* backupError) {
    return SaveToPath(saveObject, DetermineSavePath(foldername) + DetermineSaveFileName(fileName), error, backupError);
}

bool SaveLoadManager::Save(const GameDataDomain& saveObject, std::string_view fileName, std::string_view foldername,
                           std::string* error, std::string* backupError) {
    return SaveWriter(DetermineSavePath(foldername) + DetermineSaveFileName(fileName))
        .save(saveObject, error, backupError);
}

std::optional<SavedGameData> SaveLoadManager::Load(std::string_view fileName, std::string_view foldername,
                                                   std::optional<SavedGameData> defaultObject) {
    return LoadFromPath(DetermineSavePath(foldername) + DetermineSaveFileName(fileName), std::move(defaultObject));
}

bool SaveLoadManager::SaveToPath(const SavedGameData& saveObject, const std::string& path, std::string* error,
                                 std::string* backupError) {
    return SaveWriter(path).save(saveObject, error, backupError);
}

std::optional<SavedGameData> SaveLoadManager::LoadFromPath(const std::string& pathIn,
                                                           std::optional<SavedGameData> defaultObject) {
    const std::string path = platform::collapseSeparators(pathIn);
    Attempt main = readSave(path);
    if (main.found == Found::Unusable) refuse(path, main.why);
    if (main.found == Found::Good) {
        removeTemporaries(path);  // saves cut short before the one in place
        return std::move(main.record);
    }
    if (main.found == Found::Bad) {
        logError(path + " cannot be decoded (" + main.why + ")");
        keepAside(path);
    }
    auto recovered = recoverTemporary(path);
    removeTemporaries(path);
    if (recovered) return recovered;

    const std::string bak = path + ".bak";
    Attempt backup = readSave(bak);
    if (backup.found == Found::Unusable) refuse(bak, backup.why);
    if (backup.found == Found::Good) {
        engine::Log::info("SaveLoadManager: loaded the backup " + bak);
        return std::move(backup.record);
    }
    if (backup.found == Found::Bad) {
        logError(bak + " cannot be decoded (" + backup.why + ")");
        keepAside(bak);
    }
    if (main.found == Found::Bad) logError("no readable save is left; starting from the default");
    return defaultObject;
}

std::optional<SavedGameData> SaveLoadManager::ReadFromPath(const std::string& pathIn) {
    const std::string path = fs::path(pathIn).lexically_normal().string();
    for (const std::string& file : {path, path + ".bak"}) {
        Attempt a = readSave(file);
        if (a.found == Found::Good) return std::move(a.record);
        if (a.found == Found::Bad) logError(file + " cannot be decoded (" + a.why + ")");
    }
    return std::nullopt;
}

// --- The writer ---------------------------------------------------------------------------

// The doubled separator of the game's path is one to the file system; the
// names derived from it stay clean all the same. "..": left to the kernel.
SaveWriter::SaveWriter(std::string_view path)
    : path_(platform::collapseSeparators(path)),
      folder_(folderOf(path_)),
      backup_(path_ + ".bak"),
      linkPrefix_(platform::AtomicFile::temporaryPrefix(backup_)),
      file_(path_, platform::AtomicFile::NotYet{}),
      backupCopy_(backup_, platform::AtomicFile::NotYet{}) {
    link_.reserve(linkPrefix_.size() + 32);
}

bool SaveWriter::save(const GameDataDomain& live, std::string* error, std::string* backupError) {
    saved_.fill(live);
    return save(saved_, error, backupError);
}

bool SaveWriter::save(const SavedGameData& record, std::string* error, std::string* backupError) {
    if (backupError) backupError->clear();
    // A stream the reader would refuse is never written: the old save stays.
    if (const Nrbf::EncodeResult encoded = Nrbf::encode(record, stream_); !encoded.ok())
        return failed(error, "the progress cannot be saved: " + encoded.error + "; " + path_ + " is left as it was");
    if (!isFolder(folder_)) {
        std::error_code ec;
        fs::create_directories(folder_, ec);
        if (ec)
            return failed(error, "cannot create the folder " + folder_ + ": " + ec.message() + "; nothing is saved");
    }
    // Whatever happens below, no temporary file of this save is left behind,
    // and a file read that is much larger than our saves (a damaged one) is
    // not kept in memory.
    struct Finish {
        SaveWriter& w;
        ~Finish() {
            w.file_.abandon();
            if (w.current_.bytes.capacity() > 2 * w.stream_.size() + 4096)
                std::vector<std::uint8_t>().swap(w.current_.bytes);
        }
    } finish{*this};
    const Found current = check(path_, current_, currentRecord_, currentWhy_);
    if (current == Found::Unusable)
        return failed(error, "the save " + path_ + " cannot be replaced (" + currentWhy_ + "); it is left as it is");
    if (!file_.begin() || !file_.write(stream_))
        return failed(error, file_.error() + "; the save is not written, " + path_ + " is left as it was");
    std::string backupWhy;
    if (current == Found::Good) {
        if (!keepBackup(backupWhy) && backupError) *backupError = backupWhy;
    } else if (current == Found::Bad) {
        logError(path_ + " cannot be decoded (" + currentWhy_ + ")");
        keepAside(path_);
    }
    if (!file_.commit()) return failed(error, "cannot move the new save into place at " + path_ + ": " + file_.error());
    return true;
}

// Makes "<path>.bak" the current file: a hard link, or else a flushed copy.
// When a save was cut short after this step, the backup already is the current
// file: it stays, so the backup is never the same generation as the next save.
// False, with why set, when the backup could not be made (a folder in its place).
bool SaveWriter::keepBackup(std::string& why) {
    if (sameFile(path_, backup_)) return true;
    link_.assign(linkPrefix_);
    appendNumber(link_, ::getpid());
    link_.append("-link");
    ::unlink(link_.c_str());
    if (::link(path_.c_str(), link_.c_str()) == 0) {
        const bool moved = ::rename(link_.c_str(), backup_.c_str()) == 0;
        if (!moved) why = "cannot keep the backup " + backup_ + ": " + lastError();
        ::unlink(link_.c_str());  // a rename between two names of one file leaves both
        if (!moved) logError(why);
        return moved;
    }
    const bool copied = backupCopy_.begin() && backupCopy_.write(current_.bytes) && backupCopy_.commit();
    if (!copied) why = "cannot keep the backup " + backup_ + ": " + backupCopy_.error();
    backupCopy_.abandon();
    if (copied) return true;
    logError(why);
    return false;
}

}  // namespace Core::Utilities
