// The persistent key-value store of ints and texts, on SQLite. Every write is
// durable when the call returns.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine {

class KeyValueStore {
public:
    // Opens (creating when absent) the store file; an empty path keeps the
    // store in memory. A file that cannot be opened logs an error and falls
    // back to memory, so the game still runs.
    explicit KeyValueStore(const std::string& path = {});
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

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
