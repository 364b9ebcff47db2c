// The key-value store: durable writes, defaults, kinds, delete, a store held
// by another program, a damaged store set aside, and the fallback to memory
// when the file cannot serve.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>
#include <vector>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;

// Runs engine::KeyValueStore against SQLite files in a folder made for each test, and checks both
// the values read back and what is left on disk. Several tests write through one store, end its
// life, and open another on the same path, so the answer has to come from the file. The failure
// tests prepare the path first, with a held lock, a link or broken bytes, because it is the
// constructor that waits, refuses, sets aside or falls back to memory. A Log::Capture must
// therefore stand before the store it listens to.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        // The process id keeps test programs running side by side apart, and the test's name keeps
        // the tests of one program apart.
        dir = fs::temp_directory_path() / ("engine-store-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by a run that crashed could bring an old
        // prefs.sqlite into this test.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "prefs.sqlite").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string file;
};

TEST_F(StoreTest, ValuesSurviveReopeningTheFile) {
    {
        // The block closes this store before the file is opened again below.
        engine::KeyValueStore store(file);
        store.setInt("SoundOn", 1);
        store.setInt("Coins", -42);
        // The bytes above 0x7F must come back unchanged, so the same literal is compared after
        // reopening.
        store.setString("Name", "Gare du Nord \xE2\x9C\x88");
        store.setString("Empty", "");
        store.setInt("SoundOn", 0);  // overwrite
    }
    engine::KeyValueStore again(file);
    // The default 7 differs from both written values: 1 would mean the overwrite was lost, 7 that
    // the key was.
    EXPECT_EQ(again.getInt("SoundOn", 7), 0);
    EXPECT_EQ(again.getInt("Coins"), -42);
    EXPECT_EQ(again.getString("Name"), "Gare du Nord \xE2\x9C\x88");
    // An empty string is a stored value, not an absent one: the key exists, and the default is not
    // used for it.
    EXPECT_TRUE(again.hasKey("Empty"));
    EXPECT_EQ(again.getString("Empty", "default"), "");
}

TEST_F(StoreTest, EachWriteIsCommittedBeforeTheCallReturns) {
    engine::KeyValueStore writer(file);
    engine::KeyValueStore reader(file);  // a second connection sees only committed data
    writer.setInt("Purchased", 1);
    EXPECT_EQ(reader.getInt("Purchased"), 1);
    // The reader has already read this key as 1, so it must notice a delete made through the other
    // connection.
    writer.deleteKey("Purchased");
    EXPECT_FALSE(reader.hasKey("Purchased"));
}

TEST_F(StoreTest, DefaultsKindsAndDeletes) {
    engine::KeyValueStore store;  // in memory
    EXPECT_EQ(store.getInt("missing", 5), 5);
    EXPECT_EQ(store.getString("missing", "dflt"), "dflt");
    EXPECT_FALSE(store.hasKey("missing"));
    // The text looks like a number on purpose: an answer of 12 below, instead of -1, would mean
    // that the store converts between kinds.
    store.setString("text", "12");
    store.setInt("number", 12);
    // A key holds one kind; asking for the other gives the default.
    EXPECT_EQ(store.getInt("text", -1), -1);
    EXPECT_EQ(store.getString("number", "none"), "none");
    store.deleteKey("text");
    // Deleting a key that does not exist must pass quietly; an exception here would fail the test.
    store.deleteKey("never there");
    EXPECT_FALSE(store.hasKey("text"));
    EXPECT_TRUE(store.hasKey("number"));
    store.deleteAll();
    EXPECT_FALSE(store.hasKey("number"));
    // The length is given because a string built from the pointer alone would end at the NUL and
    // be just "a".
    const std::string withNul("a\0b", 3);
    store.setString(withNul, "x");
    // A store that cut keys at the NUL would have written "a" and would find it here.
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_EQ(store.getString(withNul), "x");
}

TEST_F(StoreTest, IntegerReadsFollowEveryWriteOfTheStore) {
    // Integers are read from a cache once read; each write, of any kind, must move it along.
    engine::KeyValueStore store(file);
    // Asks for the key before it exists, so a cache that remembered the absence would wrongly
    // answer 0 again after the next write.
    EXPECT_EQ(store.getInt("Gate", 0), 0);
    store.setInt("Gate", 1);
    EXPECT_EQ(store.getInt("Gate", 0), 1);
    // The key changes its kind, so the cached 1 must go: the integer read gives its default, -1.
    store.setString("Gate", "owned");
    EXPECT_EQ(store.getInt("Gate", -1), -1);
    store.setInt("Gate", 2);
    store.deleteKey("Gate");
    EXPECT_EQ(store.getInt("Gate", 9), 9);
    store.setInt("Gate", 3);
    store.setInt("Other", 4);
    EXPECT_EQ(store.getInt("Other"), 4);
    // Both integers were written before this. The differing defaults 5 and 6 show that neither a
    // stale 3 nor a stale 4 is answered.
    store.deleteAll();
    EXPECT_EQ(store.getInt("Gate", 5), 5);
    EXPECT_EQ(store.getInt("Other", 6), 6);
    store.setInt("Gate", 7);
    engine::KeyValueStore reopened(file);  // and every write is on disk, not only in the cache
    EXPECT_EQ(reopened.getInt("Gate"), 7);
    EXPECT_FALSE(reopened.hasKey("Other"));
}

TEST_F(StoreTest, CopyFromReadsAnotherStoreWithoutChangingIt) {
    {
        engine::KeyValueStore player(file);
        player.setInt("PURCHASE_SUPER_GATE", 1);
        player.setString("PURCHASE_PUKAEND", "2026-1-1");
    }
    // Size and time are taken once the player's store is closed, so nothing done on closing counts
    // as a change made by the copy.
    const auto sizeBefore = fs::file_size(file);
    const auto timeBefore = fs::last_write_time(file);
    engine::KeyValueStore copy;
    // The copy holds its own 0 for this key first, so reading 1 afterwards shows that copyFrom
    // replaces existing values.
    copy.setInt("PURCHASE_SUPER_GATE", 0);
    EXPECT_TRUE(copy.copyFrom(file));
    EXPECT_EQ(copy.getInt("PURCHASE_SUPER_GATE"), 1);
    EXPECT_EQ(copy.getString("PURCHASE_PUKAEND"), "2026-1-1");
    copy.setInt("PURCHASE_SUPER_GATE", 5);  // the copy's writes stay in the copy
    EXPECT_EQ(fs::file_size(file), sizeBefore);
    EXPECT_EQ(fs::last_write_time(file), timeBefore);
    EXPECT_EQ(engine::KeyValueStore(file).getInt("PURCHASE_SUPER_GATE"), 1);

    engine::Log::Capture log;
    const std::string missing = (dir / "none.sqlite").string();
    // SQLite creates a missing file when it opens one in its default mode; here the call must
    // answer false, log the path and leave no file behind.
    EXPECT_FALSE(copy.copyFrom(missing));
    EXPECT_TRUE(log.containsError(missing));
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(StoreTest, AStoreThatCannotOpenFallsBackToMemoryAndLeavesTheFileAlone) {
    struct Case {
        const char* name;
        std::string path;
    };
    // A store elsewhere, reached through a link: read, never written.
    const fs::path outside = dir / "outside.sqlite";
    {
        engine::KeyValueStore elsewhere(outside.string());
        elsewhere.setInt("PURCHASE_SUPER_GATE", 1);
    }
    const auto outsideBytes = fs::file_size(outside);
    const auto outsideTime = fs::last_write_time(outside);
    fs::create_symlink(outside, dir / "linked.sqlite");
    const Case cases[] = {
        {"folder missing", (dir / "no" / "such" / "prefs.sqlite").string()},
        {"a folder, not a file", dir.string()},
        {"a symbolic link to a store elsewhere", (dir / "linked.sqlite").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::Capture log;
        // Unlike a store that is held, these paths do not make the constructor throw: it logs the
        // path and serves from memory. The set-aside path stays empty, since nothing was moved.
        engine::KeyValueStore store(c.path);
        EXPECT_TRUE(log.containsError(c.path));
        EXPECT_TRUE(store.setAsidePath().empty());
        store.setInt("k", 3);
        EXPECT_EQ(store.getInt("k"), 3);
        // Only the link leads to readable data, so only there does the memory store begin with
        // values, here the 1 written through the outside path.
        if (c.path == (dir / "linked.sqlite").string()) {
            EXPECT_EQ(store.getInt("PURCHASE_SUPER_GATE"), 1) << "the run starts from what the file holds";
        }
    }
    EXPECT_EQ(fs::file_size(outside), outsideBytes);
    EXPECT_EQ(fs::last_write_time(outside), outsideTime);
    // Each case wrote k as 3; the default -1 shows that this stayed in memory.
    EXPECT_EQ(engine::KeyValueStore(outside.string()).getInt("k", -1), -1) << "nothing was written through the link";
    EXPECT_FALSE(fs::exists(dir / "no"));
    EXPECT_TRUE(fs::is_directory(dir));
}

// Another program holding the store: sqlite3 itself in this process (a
// connection of its own), or another process. The game waits, then refuses
// with a message, and writes nothing.
TEST_F(StoreTest, ALockedStoreIsWaitedForThenRefusedAndNothingIsWritten) {
    {
        engine::KeyValueStore store(file);
        store.setInt("PURCHASE_SUPER_GATE", 1);
    }
    // In SQLite, BEGIN IMMEDIATE still lets others read the file, so the second case shows that a
    // store which can be read but not written is refused too. The two UPDATE cases leave an
    // uncommitted 7 that must never be seen later.
    struct Holder {
        const char* name;
        const char* sql;  // what the other connection runs and keeps open
        bool otherProcess;
    } holders[] = {
        {"a connection writing", "BEGIN EXCLUSIVE; UPDATE prefs SET value = 7;", false},
        {"a connection about to write", "BEGIN IMMEDIATE;", false},
        {"another process writing", "BEGIN EXCLUSIVE; UPDATE prefs SET value = 7;", true},
    };
    for (const auto& h : holders) {
        SCOPED_TRACE(h.name);
        sqlite3* other = nullptr;
        pid_t child = -1;
        if (h.otherProcess) {
            // The pipe tells the parent when the child has the lock; without it the store could be
            // opened before anything holds it.
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                sqlite3* db = nullptr;
                // The child reports one byte, 'y' or 'n', and then sleeps with its transaction
                // open until the parent kills it.
                const bool held = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                                  sqlite3_exec(db, h.sql, nullptr, nullptr, nullptr) == SQLITE_OK;
                const char byte = held ? 'y' : 'n';
                [[maybe_unused]] const auto written = ::write(ready[1], &byte, 1);
                ::pause();
                ::_exit(0);
            }
            char byte = 0;
            ASSERT_EQ(::read(ready[0], &byte, 1), 1);
            ::close(ready[0]);
            ::close(ready[1]);
            ASSERT_EQ(byte, 'y') << "the other process could not take the lock";
        } else {
            ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(other, h.sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
        }
        const auto bytesBefore = fs::file_size(file);
        const auto start = std::chrono::steady_clock::now();
        try {
            // The wait is given in milliseconds: 300 here is the "0.3 s" in the expected message.
            engine::KeyValueStore refused(file, 300);
            ADD_FAILURE() << "a held store was opened";
        } catch (const engine::StoreError& e) {
            EXPECT_NE(std::string(e.what()).find("are in use by another program (waited 0.3 s"), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
        // The bound is 250 and not 300, which leaves some room for how the wait is timed.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250)) << "it was waited for";
        EXPECT_EQ(fs::file_size(file), bytesBefore);
        // The pointer is set only for a holder in this process, which rolls back. The child is
        // killed instead, so its transaction is cut off halfway, and waitpid collects it before
        // the store is opened again.
        if (other) {
            sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        } else {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        // Reading 1 and not 7 shows that the unfinished update left no trace, whichever way its
        // holder ended.
        EXPECT_EQ(engine::KeyValueStore(file).getInt("PURCHASE_SUPER_GATE"), 1) << "the purchase is still there";
    }

    // A holder that lets go while the game waits: the store opens.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    // The lock goes after about 150 ms, well inside the 5000 ms allowed below, so the constructor
    // must keep trying and not give up at the first refusal.
    std::thread letGo([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    });
    engine::KeyValueStore waited(file, 5000);
    // The join comes before the close, because the thread still uses this connection for its
    // COMMIT.
    letGo.join();
    sqlite3_close(other);
    EXPECT_EQ(waited.getInt("PURCHASE_SUPER_GATE"), 1);
}

// Bytes that are no store of ours: each is kept beside the file, byte for
// byte, and a fresh store serves (and keeps) the run's settings.
TEST_F(StoreTest, ADamagedStoreIsSetAsideAndAFreshOneMade) {
    auto bytesOf = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto write = [](const fs::path& p, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the caller opens it.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    };
    // A real store with pages beyond the first, then one of them overwritten.
    auto pagesOverwritten = [&] {
        {
            // The store makes the prefs table itself, so the rows added next go into a table of
            // the right shape.
            engine::KeyValueStore store(file);
            store.setInt("PURCHASE_SUPER_GATE", 1);
        }
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // Adds 400 rows with values of 40 digits: 16000 bytes of values alone, more than the three
        // pages of 4096 (12288 bytes) required below.
        sqlite3_exec(db,
                     "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                     "INSERT INTO prefs SELECT 'key' || i, printf('%040d', i) FROM n; COMMIT;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        std::string bytes = bytesOf(file);
        EXPECT_GT(bytes.size(), 3 * 4096u);
        // Overwrites bytes 4104 to 8191, the second 4096-byte page except for its first 8 bytes.
        // The first page stays whole, so the file still starts like a database and the damage
        // shows only when its pages are checked.
        for (std::size_t i = 4096 + 8; i < 2 * 4096; ++i) bytes[i] = '\xA5';
        write(file, bytes);
        return bytes;
    };
    auto foreignTable = [&] {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // This is a sound database whose prefs table has other columns, so SQLite opens it and
        // only a query on the expected columns fails.
        sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, amount INTEGER); INSERT INTO prefs VALUES('coins', 5);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return bytesOf(file);
    };
    struct Case {
        const char* name;
        std::function<std::string()> make;  // writes the damaged file and answers its bytes
        const char* says;
    } cases[] = {
        {"a file of garbage",
         [&] {
             const std::string garbage =
                 "garbage, not a database, but somebody's bytes ........ " + std::string(300, 'x');
             write(file, garbage);
             return garbage;
         },
         "file is not a database"},
        {"pages overwritten", pagesOverwritten, "On tree page 2"},
        {"a prefs table of another shape", foreignTable, "no such column"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty folder: a prefs table left by the case before would make the
        // CREATE TABLE of the last one fail.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string damaged = c.make();
        engine::Log::Capture log;
        std::string aside;
        {
            engine::KeyValueStore store(file);
            // The path is copied out, because the bytes are compared after the store is closed.
            aside = store.setAsidePath();
            ASSERT_FALSE(aside.empty());
            // rfind with position 0 looks only at the start of the string, so 0 means that the
            // path begins with this prefix.
            EXPECT_EQ(aside.rfind(file + ".damaged-", 0), 0u) << aside;
            EXPECT_TRUE(log.containsError("the stored settings " + file + " are damaged")) << c.name;
            EXPECT_TRUE(log.containsError(c.says)) << c.name;
            EXPECT_TRUE(log.containsError(aside));
            EXPECT_EQ(store.getInt("PURCHASE_SUPER_GATE", -1), -1) << "the fresh store is empty";
            store.setInt("PURCHASE_SUPER_GATE", 1);
        }
        EXPECT_EQ(bytesOf(aside), damaged) << "kept byte for byte";
        // A second opening tells a fresh store on disk from one in memory, which would have lost
        // the 1.
        engine::KeyValueStore again(file);
        EXPECT_TRUE(again.setAsidePath().empty()) << "the fresh store is sound";
        EXPECT_EQ(again.getInt("PURCHASE_SUPER_GATE"), 1) << "the fresh store is a file";
    }
}

TEST_F(StoreTest, SetAsideCopiesAreBoundedKeepingTheNewest) {
    std::vector<std::string> asides;
    // Makes three more damaged stores than are kept. Each round writes garbage over the fresh
    // store of the round before, so each constructor has something to set aside.
    for (int i = 0; i < engine::KeyValueStore::kKeepDamaged + 3; ++i) {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            << "damaged store number " << i << std::string(200, '#');
        engine::KeyValueStore store(file);
        asides.push_back(store.setAsidePath());
    }
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("prefs.sqlite.damaged-", 0) == 0) kept.push_back(entry.path());
    std::sort(kept.begin(), kept.end());
    // The paths were gathered in the order they were made, so the last kKeepDamaged are the newest
    // and the first three must be gone. Both lists are sorted, since a directory is read in no
    // fixed order.
    const std::vector<std::string> newest(asides.end() - engine::KeyValueStore::kKeepDamaged, asides.end());
    std::vector<std::string> expected = newest;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
}

}  // namespace
}  // namespace enginetest
