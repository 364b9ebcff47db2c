// Each set is its own committed transaction with synchronous=FULL, so a value
// written a moment before the process dies is on disk. Integer reads are served
// from a cache that every write of this store updates once SQLite has the value
// (the game reads its purchase flags on every credit of money); the file has
// one writer, the running game. KeyValueStore.h says how a store that is
// locked or damaged is met.
#include "engine/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <unordered_map>
#include <vector>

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

    // What a key held when last read or written: absent, an integer, or another kind.
    enum class Held : std::uint8_t { Absent, Int, Other };
    // value counts only when held is Int. Absence is cached too: getInt(k, 5) on a missing key
    // returns 5, and a later getInt(k, 9) returns 9 from the cache without a query, because the
    // caller's default is never stored.
    struct Cached {
        Held held;
        int value;
    };
    // Together with std::equal_to<> this lets find() take a string_view, so a cache hit builds no
    // std::string.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Cached, Hash, std::equal_to<>> ints;

    void remember(std::string_view key, Cached c) {
        auto it = ints.find(key);
        if (it != ints.end())
            it->second = c;
        else
            ints.emplace(std::string(key), c);
    }
    void forget(std::string_view key) {
        auto it = ints.find(key);
        if (it != ints.end()) ints.erase(it);
    }

    ~Impl() { close(); }

    // Statements go first, since sqlite3_close refuses to close while one is unfinalized.
    // Finalizing null does nothing and every pointer is nulled afterwards, so this may run on a
    // half-opened store or twice.
    void close() {
        ints.clear();
        for (auto* s : {get, set, has, del, delAll}) sqlite3_finalize(s);
        get = set = has = del = delAll = nullptr;
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    std::string lastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    enum class Opened : std::uint8_t { Ok, Locked, Damaged, Unusable };
    std::string why;  // what SQLite said when the opening failed
    std::string setAside;

    Opened fail(int rc) {
        why = lastError();
        close();
        switch (rc) {
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                return Opened::Locked;
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT:
                return Opened::Damaged;
            default:
                return Opened::Unusable;
        }
    }

    Opened open(const std::string& file, int busyWaitMs) {
        close();
        path = file;
        // Never through a symbolic link: the store would be written wherever it points.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW;
        int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        if (sqlite3_db_readonly(db, "main") == 1) {
            close();
            why = "it cannot be written";
            return Opened::Unusable;
        }
        sqlite3_busy_timeout(db, busyWaitMs);
        // The write lock is taken once here, so a store another program holds
        // stops the start instead of failing the first purchase of the run.
        rc = sqlite3_exec(db,
                          "PRAGMA synchronous=FULL;"
                          "BEGIN IMMEDIATE;"
                          "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                          "COMMIT;",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        if (!healthy()) return Opened::Damaged;
        auto prepare = [&](const char* sql, sqlite3_stmt** out) {
            return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
        };
        const bool ready =
            prepare("SELECT value FROM prefs WHERE key=?1", &get) &&
            prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value=?2", &set) &&
            prepare("SELECT 1 FROM prefs WHERE key=?1", &has) && prepare("DELETE FROM prefs WHERE key=?1", &del) &&
            prepare("DELETE FROM prefs", &delAll);
        if (ready) return Opened::Ok;
        // A "prefs" table of another shape: not a store of ours.
        why = lastError();
        close();
        return Opened::Damaged;
    }

    // The file's pages read whole (a store is a few kilobytes).
    bool healthy() {
        sqlite3_stmt* check = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr);
        std::string answer;
        if (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            answer = text ? text : "";
        }
        sqlite3_finalize(check);
        if (answer == "ok") return true;
        why = answer.empty() ? lastError() : answer;
        close();
        return false;
    }

    // Runs a statement that changes the store; false (with a log line) on failure.
    bool run(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
        const int rc = sqlite3_step(stmt);
        // Reset on success and failure alike: SQLite refuses new bindings on a statement that is
        // still being stepped.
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
    // The length is passed because a string_view need not end in a zero byte; SQLITE_TRANSIENT
    // makes SQLite take its own copy, so the key may go away after the call.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}
}  // namespace

namespace {

namespace fs = std::filesystem;

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// The number ending a set-aside copy's name ("prefs.sqlite.damaged-<time>.<n>"),
// 0 when the name is none.
long copyNumber(const std::string& name, const std::string& prefix) {
    if (name.rfind(prefix, 0) != 0) return 0;
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 >= name.size() || dot < prefix.size()) return 0;
    long n = 0;
    for (std::size_t i = dot + 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9' || n > 1'000'000'000L) return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

// Moves the damaged file to "<file>.damaged-<UTC time>.<n>", n one more than
// any copy's before, then keeps only the newest kKeepDamaged copies. Throws
// StoreError when the file cannot be moved: it is never written over.
std::string setAside(const std::string& file) {
    const fs::path folder = fs::path(file).parent_path().empty() ? fs::path(".") : fs::path(file).parent_path();
    const std::string prefix = fs::path(file).filename().string() + ".damaged-";
    std::vector<std::pair<long, fs::path>> copies;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (const long n = copyNumber(entry.path().filename().string(), prefix); n > 0)
            copies.emplace_back(n, entry.path());
    std::sort(copies.begin(), copies.end());
    const long next = copies.empty() ? 1 : copies.back().first + 1;
    std::string aside = (folder / (prefix + utcStamp() + "." + std::to_string(next))).string();
    fs::rename(file, aside, ec);
    if (ec)
        throw StoreError("the stored settings " + file + " are damaged and cannot be set aside (" + ec.message() +
                         "); they are left as they are");
    copies.emplace_back(next, aside);
    for (std::size_t i = 0; i + KeyValueStore::kKeepDamaged < copies.size(); ++i) fs::remove(copies[i].second, ec);
    return aside;
}

}  // namespace

KeyValueStore::KeyValueStore(const std::string& path, int busyWaitMs) : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    if (path.empty()) {
        if (d.open(":memory:", busyWaitMs) != Impl::Opened::Ok)
            throw StoreError("cannot make an in-memory store: " + d.why);
        return;
    }
    Impl::Opened opened = d.open(path, busyWaitMs);
    if (opened == Impl::Opened::Damaged) {
        const std::string why = d.why;
        d.setAside = setAside(path);
        Log::error("KeyValueStore: the stored settings " + path + " are damaged (" + why + "); they are kept as " +
                   d.setAside + " and a fresh store is made");
        opened = d.open(path, busyWaitMs);
    }
    switch (opened) {
        case Impl::Opened::Ok:
            return;
        case Impl::Opened::Locked: {
            char waited[32];
            std::snprintf(waited, sizeof waited, "%.1f", busyWaitMs / 1000.0);
            throw StoreError("the stored settings " + path + " are in use by another program (waited " + waited +
                             " s: " + d.why + "); quit it first or choose another folder with --data");
        }
        default:
            break;
    }
    // A file that cannot be opened for writing (a folder in its place, no
    // permission, a full disk): the run keeps its settings in memory, starting
    // from what the file holds when it can be read, and leaves the file alone.
    const std::string why = d.why;
    if (d.open(":memory:", busyWaitMs) != Impl::Opened::Ok)
        throw StoreError("cannot make an in-memory store: " + d.why);
    std::error_code ec;
    const bool readable = fs::is_regular_file(path, ec) && copyFrom(path);
    Log::error("KeyValueStore: cannot open \"" + path + "\" (" + why + "); settings are kept in memory for this run" +
               (readable ? ", starting from what the file holds" : ""));
}

const std::string& KeyValueStore::setAsidePath() const { return impl_->setAside; }

KeyValueStore::~KeyValueStore() = default;

// Answers from the cache when it can, and otherwise queries once and remembers the outcome. A
// value of another kind is not converted: text "12" under the key still gives the default.
int KeyValueStore::getInt(std::string_view key, int defaultValue) const {
    auto& cache = impl_->ints;
    if (auto it = cache.find(key); it != cache.end())
        return it->second.held == Impl::Held::Int ? it->second.value : defaultValue;
    auto* stmt = impl_->get;
    if (!stmt) return defaultValue;
    bindKey(stmt, key);
    Impl::Cached found{Impl::Held::Absent, 0};
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        found.held = sqlite3_column_type(stmt, 0) == SQLITE_INTEGER ? Impl::Held::Int : Impl::Held::Other;
        if (found.held == Impl::Held::Int) found.value = sqlite3_column_int(stmt, 0);
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // A failed read is not remembered: the next one asks SQLite again.
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) impl_->remember(key, found);
    return found.held == Impl::Held::Int ? found.value : defaultValue;
}

void KeyValueStore::setInt(std::string_view key, int value) {
    auto* stmt = impl_->set;
    if (!stmt) return;
    bindKey(stmt, key);
    sqlite3_bind_int(stmt, 2, value);
    // The cache follows SQLite, never the other way round. When the write fails the key is
    // forgotten rather than kept, so the next getInt reads what the table really holds.
    if (impl_->run(stmt, "writing", key))
        impl_->remember(key, {Impl::Held::Int, value});
    else
        impl_->forget(key);
}

std::string KeyValueStore::getString(std::string_view key, std::string_view defaultValue) const {
    auto* stmt = impl_->get;
    if (!stmt) return std::string(defaultValue);
    bindKey(stmt, key);
    std::string out(defaultValue);
    // Only text replaces the default; a key holding an integer gives the default. The type is
    // asked before the text, because fetching the text may convert the value.
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The text belongs to the statement and is gone after the reset below, so it is copied
        // here. Taking the byte count keeps zero bytes inside the text.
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
    if (impl_->run(stmt, "writing", key))
        impl_->remember(key, {Impl::Held::Other, 0});
    else
        impl_->forget(key);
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
    // Deleting a key that does not exist also succeeds, so Absent is right in both cases.
    if (impl_->run(stmt, "deleting", key))
        impl_->remember(key, {Impl::Held::Absent, 0});
    else
        impl_->forget(key);
}

// The cache is emptied whether or not the delete succeeded: an empty cache is always correct, as
// it only sends the next reads back to SQLite.
void KeyValueStore::deleteAll() {
    if (impl_->delAll) impl_->run(impl_->delAll, "deleting", "all keys");
    impl_->ints.clear();
}

// Entries go through setInt and setString, so each is its own transaction and updates the cache.
// Keys already here are overwritten, keys the source lacks are kept, and entries copied before a
// read error stay although the result is false.
bool KeyValueStore::copyFrom(const std::string& file) {
    sqlite3* source = nullptr;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX;
    bool ok = sqlite3_open_v2(file.c_str(), &source, flags, nullptr) == SQLITE_OK;
    sqlite3_stmt* all = nullptr;
    ok = ok && sqlite3_prepare_v2(source, "SELECT key, value FROM prefs", -1, &all, nullptr) == SQLITE_OK;
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(all)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        const std::string_view key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(all, 0)));
        if (sqlite3_column_type(all, 1) == SQLITE_INTEGER) {
            setInt(key, sqlite3_column_int(all, 1));
        } else {
            // Whatever is not an integer is copied as text, converted by SQLite; a NULL value
            // becomes an empty text.
            const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
            setString(key, std::string_view(v ? v : "", static_cast<std::size_t>(sqlite3_column_bytes(all, 1))));
        }
    }
    ok = ok && rc == SQLITE_DONE;
    if (!ok)
        Log::error("KeyValueStore: cannot read the settings of \"" + file +
                   "\": " + (source ? sqlite3_errmsg(source) : "out of memory"));
    sqlite3_finalize(all);
    sqlite3_close(source);
    return ok;
}

KeyValueStore& KeyValueStore::current() { return Engine::current().store(); }

}  // namespace engine
