// Writing and reading the save file.
//
// A save never writes over the file it replaces: the stream goes to a uniquely
// named file in the same folder, is flushed to the disk, the current file (when
// it still decodes) becomes the backup through a hard link (or a flushed copy),
// the new file is renamed over the old one and the folder is flushed. A process
// killed at any moment thus leaves the old or the new save in place, complete.
#include "progress/save/SaveLoadManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/Device.h"
#include "engine/Log.h"
#include "progress/save/NrbfCodec.h"

namespace Core::Utilities {

namespace fs = std::filesystem;

namespace {

std::string lastError() { return std::strerror(errno); }

void logError(const std::string& text) { engine::Log::error("SaveLoadManager: " + text); }

std::string uniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    return std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Writes all bytes to a new file and flushes it to the disk.
bool writeNewFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        logError("cannot create " + path + ": " + lastError());
        return false;
    }
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            logError("cannot write " + path + ": " + lastError());
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) {
        logError("cannot flush " + path + ": " + lastError());
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        logError("cannot close " + path + ": " + lastError());
        ok = false;
    }
    if (!ok) ::unlink(path.c_str());
    return ok;
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

enum class Found { Missing, Good, Bad };

struct Attempt {
    Found found = Found::Missing;
    std::optional<SavedGameData> record;
    std::vector<std::uint8_t> bytes;
    std::string why;
};

Attempt readSave(const std::string& path) {
    Attempt a;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return a;
        a.found = Found::Bad;
        a.why = lastError();
        return a;
    }
    a.found = Found::Bad;
    if (!S_ISREG(st.st_mode)) {
        a.why = "it is not a regular file";
        return a;
    }
    if (static_cast<std::size_t>(st.st_size) > SaveLoadManager::kMaxFileBytes) {
        a.why = "it holds " + std::to_string(st.st_size) + " bytes, more than a save can";
        return a;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        a.why = lastError();
        return a;
    }
    a.bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < a.bytes.size()) {
        const ssize_t n = ::read(fd, a.bytes.data() + done, a.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    a.bytes.resize(done);
    auto result = Nrbf::decode(a.bytes);
    if (!result.ok()) {
        a.why = result.error;
        return a;
    }
    a.found = Found::Good;
    a.record = std::move(result.record);
    return a;
}

// Moves a file that cannot be read aside under a new name; it is never deleted.
void keepAside(const std::string& path) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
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
}

// Points "<path>.bak" at the current file: a hard link, or else a flushed copy.
bool keepBackup(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string bak = path + ".bak";
    const std::string tmp = bak + ".tmp-" + uniqueSuffix();
    if (::link(path.c_str(), tmp.c_str()) != 0 && !writeNewFile(tmp, bytes)) return false;
    if (::rename(tmp.c_str(), bak.c_str()) != 0) {
        logError("cannot keep the backup " + bak + ": " + lastError());
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

// Leftovers of saves that were cut short.
void removeStaleTemporaries(const std::string& path) {
    const fs::path p(path);
    const std::string name = p.filename().string();
    std::error_code ec;
    fs::directory_iterator it(p.has_parent_path() ? p.parent_path() : fs::path("."), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string f = it->path().filename().string();
        if (f.rfind(name + ".tmp-", 0) == 0 || f.rfind(name + ".bak.tmp-", 0) == 0) {
            std::error_code rm;
            fs::remove(it->path(), rm);
        }
    }
}

}  // namespace

std::string SaveLoadManager::DetermineSavePath(std::string_view folderName) {
    return engine::Device::persistentDataPath() + "/MyData/" + std::string(folderName) + "/";
}

std::string SaveLoadManager::DetermineSaveFileName(std::string_view fileName) {
    return std::string(fileName) + ".binary";
}

bool SaveLoadManager::Save(const SavedGameData& saveObject, std::string_view fileName, std::string_view foldername) {
    return SaveToPath(saveObject, DetermineSavePath(foldername) + DetermineSaveFileName(fileName));
}

bool SaveLoadManager::Save(const GameDataDomain& saveObject, std::string_view fileName, std::string_view foldername) {
    return Save(SavedGameData::from(saveObject), fileName, foldername);
}

std::optional<SavedGameData> SaveLoadManager::Load(std::string_view fileName, std::string_view foldername,
                                                   std::optional<SavedGameData> defaultObject) {
    return LoadFromPath(DetermineSavePath(foldername) + DetermineSaveFileName(fileName), std::move(defaultObject));
}

bool SaveLoadManager::SaveToPath(const SavedGameData& saveObject, const std::string& pathIn) {
    // The doubled separator of the game's path is one to the file system; keep
    // the names derived from it clean all the same.
    const std::string path = fs::path(pathIn).lexically_normal().string();
    std::string folder = fs::path(path).parent_path().string();
    if (folder.empty()) folder = ".";  // a bare file name lives in the working folder
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        logError("cannot create the folder " + folder + ": " + ec.message() + "; the save is not written");
        return false;
    }
    const std::vector<std::uint8_t> bytes = Nrbf::encode(saveObject);
    const std::string tmp = path + ".tmp-" + uniqueSuffix();
    if (!writeNewFile(tmp, bytes)) {
        logError("the save is not written; " + path + " is left as it was");
        return false;
    }
    Attempt current = readSave(path);
    if (current.found == Found::Good) {
        keepBackup(path, current.bytes);
    } else if (current.found == Found::Bad) {
        logError(path + " cannot be decoded (" + current.why + ")");
        keepAside(path);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        logError("cannot move the new save into place at " + path + ": " + lastError());
        ::unlink(tmp.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

std::optional<SavedGameData> SaveLoadManager::LoadFromPath(const std::string& pathIn,
                                                           std::optional<SavedGameData> defaultObject) {
    const std::string path = fs::path(pathIn).lexically_normal().string();
    removeStaleTemporaries(path);
    Attempt main = readSave(path);
    if (main.found == Found::Good) return std::move(main.record);
    if (main.found == Found::Bad) {
        logError(path + " cannot be decoded (" + main.why + ")");
        keepAside(path);
    }
    const std::string bak = path + ".bak";
    Attempt backup = readSave(bak);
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

}  // namespace Core::Utilities
