#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

namespace platform {

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";

std::string folderOf(const std::string& path) {
    const std::filesystem::path p(path);
    // A bare file name has an empty parent, which could not be opened as a folder; "." names the
    // current one.
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

// "<pid>-<n>", n counting this process's temporary files, appended to name.
void appendUniqueSuffix(std::string& name) {
    static std::atomic<unsigned> counter{0};
    char digits[24];
    name.append(digits, std::to_chars(digits, digits + sizeof digits, static_cast<long long>(::getpid())).ptr);
    name += '-';
    name.append(digits, std::to_chars(digits, digits + sizeof digits, counter++).ptr);
}

}  // namespace

std::string AtomicFile::temporaryPrefix(const std::string& target) {
    return std::string(target).append(kTemporaryMark);
}

AtomicFile::AtomicFile(std::string target) : AtomicFile(std::move(target), NotYet{}) { begin(); }

AtomicFile::AtomicFile(std::string target, NotYet) : target_(std::move(target)), folder_(folderOf(target_)) {
    // Room for every name begin() makes: the prefix, a pid and a count.
    constexpr std::size_t kNumber = std::numeric_limits<unsigned long long>::digits10 + 2;
    temp_.reserve(target_.size() + kTemporaryMark.size() + 2 * kNumber);
}

AtomicFile::~AtomicFile() { abandon(); }

void AtomicFile::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool AtomicFile::begin() {
    abandon();
    error_.clear();
    written_ = committed_ = false;
    // A name left by a process that died with our pid is taken as it comes:
    // O_EXCL refuses it and the next number is tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_.assign(target_).append(kTemporaryMark);
        appendUniqueSuffix(temp_);
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ >= 0) return true;
    fail("cannot create " + temp_);
    temp_.clear();  // not ours: never removed
    return false;
}

bool AtomicFile::fail(const std::string& what) {
    // The message is built before the close, which may change errno.
    error_ = what + ": " + std::strerror(errno);
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    return false;
}

bool AtomicFile::write(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        // The system may take fewer bytes than offered, so the loop goes on from what was
        // accepted.
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write " + temp_);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd_) != 0) return fail("cannot flush " + temp_);
    const int fd = fd_;
    // Cleared before the close, so that neither fail() nor the destructor closes the same number
    // again, which may by then belong to another file.
    fd_ = -1;
    if (::close(fd) != 0) return fail("cannot close " + temp_);
    written_ = true;
    return true;
}

bool AtomicFile::write(std::string_view text) {
    return write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool AtomicFile::commit() {
    if (!written_ || committed_) return committed_;
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return fail("cannot move " + temp_ + " into place");
    committed_ = true;
    syncFolder(folder_);
    return true;
}

bool writeFileAtomically(const std::string& path, std::string_view contents, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folderOf(path), ec);
    if (ec) {
        if (error) *error = "cannot create the folder " + folderOf(path) + ": " + ec.message();
        return false;
    }
    AtomicFile file(path);
    if (file.ok() && file.write(contents) && file.commit()) return true;
    if (error) *error = file.error();
    return false;
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Flushing the folder is best effort: a failure here is not reported to the caller.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string collapseSeparators(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    // A slash is kept only if the last character kept was not one, so "//a///b" becomes "/a/b".
    for (char c : path)
        if (c != '/' || out.empty() || out.back() != '/') out += c;
    return out;
}

}  // namespace platform
