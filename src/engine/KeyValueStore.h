// The persistent key-value store of ints and texts, on SQLite. Every write is
// durable when the call returns.
//
// Opening a store file never loses what it holds:
// - held by another program (a lock that outlasts kBusyWaitMs): StoreError, and
//   nothing is written;
// - damaged (not a database, a damaged database, or a database whose "prefs"
//   table is not ours): an error line, the file is set aside beside it as
//   "<file>.damaged-<UTC time>.<n>" (the newest kKeepDamaged of those are kept),
//   and a fresh store is made; setAsidePath() names the copy, so the
//   game can put back what it knows from elsewhere;
// - one that cannot be opened for writing at all (a folder or a symbolic link
//   in its place, no permission, a full disk): an error line, and the run keeps its settings in
//   memory, starting from what the file holds when it can be read; the file is
//   left alone.
// An empty path keeps the store in memory.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class KeyValueStore {
public:
    // How long a store locked by another program is waited for, at the start and at each write.
    static constexpr int kBusyWaitMs = 2000;
    // Damaged stores kept aside at most, the newest.
    static constexpr int kKeepDamaged = 3;

    // Opens (creating when absent) the store file; see above. Throws StoreError.
    explicit KeyValueStore(const std::string& path = {}, int busyWaitMs = kBusyWaitMs);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Where the damaged file found at the opening was set aside; empty when none was.
    const std::string& setAsidePath() const;

    int getInt(std::string_view key, int defaultValue = 0) const;
    void setInt(std::string_view key, int value);
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    // Copies every entry of another store file into this one, opening that
    // file only for reading (a missing file is not created). False, with a
    // log line, when it cannot be read.
    bool copyFrom(const std::string& file);

    // The running engine's store (see Engine.h).
    static KeyValueStore& current();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
