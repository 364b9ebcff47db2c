// Each set is its own committed transaction with synchronous=FULL, so a value
// written a moment before the process dies is on disk.
#include "engine/KeyValueStore.h"

#include <sqlite3.h>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

struct KeyValueStore::Impl {
    sqlite3* db = nullptr;
    std::string path;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;

    ~Impl() { close(); }

    void close() {
        for (auto* s : {get, set, has, del, delAll}) sqlite3_finalize(s);
        get = set = has = del = delAll = nullptr;
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    std::string lastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    bool open(const std::string& file) {
        close();
        path = file;
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
        if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) return false;
        sqlite3_busy_timeout(db, 2000);
        const char* setup =
            "PRAGMA synchronous=FULL;"
            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
        if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        auto prepare = [&](const char* sql, sqlite3_stmt** out) {
            return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
        };
        return prepare("SELECT value FROM prefs WHERE key=?1", &get) &&
               prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value=?2", &set) &&
               prepare("SELECT 1 FROM prefs WHERE key=?1", &has) && prepare("DELETE FROM prefs WHERE key=?1", &del) &&
               prepare("DELETE FROM prefs", &delAll);
    }

    // Runs a statement that changes the store; false (with a log line) on failure.
    bool run(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc == SQLITE_DONE) return true;
        Log::error("KeyValueStore: " + std::string(what) + " \"" + std::string(key) + "\" failed in " + path + ": " +
                   lastError());
        return false;
    }
};

namespace {
void bindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}
}  // namespace

KeyValueStore::KeyValueStore(const std::string& path) : impl_(std::make_unique<Impl>()) {
    const std::string file = path.empty() ? ":memory:" : path;
    if (impl_->open(file)) return;
    Log::error("KeyValueStore: cannot open \"" + file + "\" (" + impl_->lastError() +
               "); settings are kept in memory for this run");
    if (!impl_->open(":memory:")) Log::error("KeyValueStore: cannot open an in-memory store: " + impl_->lastError());
}

KeyValueStore::~KeyValueStore() = default;

int KeyValueStore::getInt(std::string_view key, int defaultValue) const {
    auto* stmt = impl_->get;
    if (!stmt) return defaultValue;
    bindKey(stmt, key);
    int out = defaultValue;
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_INTEGER)
        out = sqlite3_column_int(stmt, 0);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return out;
}

void KeyValueStore::setInt(std::string_view key, int value) {
    auto* stmt = impl_->set;
    if (!stmt) return;
    bindKey(stmt, key);
    sqlite3_bind_int(stmt, 2, value);
    impl_->run(stmt, "writing", key);
}

std::string KeyValueStore::getString(std::string_view key, std::string_view defaultValue) const {
    auto* stmt = impl_->get;
    if (!stmt) return std::string(defaultValue);
    bindKey(stmt, key);
    std::string out(defaultValue);
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        out.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return out;
}

void KeyValueStore::setString(std::string_view key, std::string_view value) {
    auto* stmt = impl_->set;
    if (!stmt) return;
    bindKey(stmt, key);
    sqlite3_bind_text(stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    impl_->run(stmt, "writing", key);
}

bool KeyValueStore::hasKey(std::string_view key) const {
    auto* stmt = impl_->has;
    if (!stmt) return false;
    bindKey(stmt, key);
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return found;
}

void KeyValueStore::deleteKey(std::string_view key) {
    auto* stmt = impl_->del;
    if (!stmt) return;
    bindKey(stmt, key);
    impl_->run(stmt, "deleting", key);
}

void KeyValueStore::deleteAll() {
    if (impl_->delAll) impl_->run(impl_->delAll, "deleting", "all keys");
}

KeyValueStore& KeyValueStore::current() { return Engine::current().store(); }

}  // namespace engine
