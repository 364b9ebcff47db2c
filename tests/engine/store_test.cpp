// The key-value store: durable writes, defaults, kinds, delete, and the
// fallback to memory when the file cannot serve.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own, named after the process and the test, so tests running side
// by side never share a database file. Nothing creates the file itself beforehand: a store opened
// on it starts without keys.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        dir = fs::temp_directory_path() / ("engine-store-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process numbers are reused, and a file left by an earlier run would bring its old keys
        // into tests that expect defaults.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "prefs.sqlite").string();
    }
    // Runs after the test body has ended, when the stores declared in it are already destroyed.
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string file;
};

// The inner block destroys the first store, so the values read afterwards can only have come from
// the file.
TEST_F(StoreTest, ValuesSurviveReopeningTheFile) {
    {
        engine::KeyValueStore store(file);
        store.setInt("SoundOn", 1);
        store.setInt("Coins", -42);
        store.setString("Name", "Gare du Nord \xE2\x9C\x88");
        store.setString("Empty", "");
        store.setInt("SoundOn", 0);  // overwrite
    }
    engine::KeyValueStore again(file);
    // The default of 7 differs from both values written, so neither a lost key nor a lost
    // overwrite can pass.
    EXPECT_EQ(again.getInt("SoundOn", 7), 0);
    EXPECT_EQ(again.getInt("Coins"), -42);
    EXPECT_EQ(again.getString("Name"), "Gare du Nord \xE2\x9C\x88");
    EXPECT_TRUE(again.hasKey("Empty"));
    // An empty text is a stored value. It must not be mistaken for a missing key and replaced by
    // the default.
    EXPECT_EQ(again.getString("Empty", "default"), "");
}

// Both stores stay open throughout, so a write delayed until closing would not be seen by the
// reader.
TEST_F(StoreTest, EachWriteIsCommittedBeforeTheCallReturns) {
    engine::KeyValueStore writer(file);
    engine::KeyValueStore reader(file);  // a second connection sees only committed data
    writer.setInt("Purchased", 1);
    EXPECT_EQ(reader.getInt("Purchased"), 1);
    writer.deleteKey("Purchased");
    // The reader has already read this key as an integer. What it remembers from that must not
    // hide the delete made through the other connection.
    EXPECT_FALSE(reader.hasKey("Purchased"));
}

TEST_F(StoreTest, DefaultsKindsAndDeletes) {
    engine::KeyValueStore store;  // in memory
    EXPECT_EQ(store.getInt("missing", 5), 5);
    EXPECT_EQ(store.getString("missing", "dflt"), "dflt");
    EXPECT_FALSE(store.hasKey("missing"));
    store.setString("text", "12");
    store.setInt("number", 12);
    // A key holds one kind; asking for the other gives the default.
    EXPECT_EQ(store.getInt("text", -1), -1);
    EXPECT_EQ(store.getString("number", "none"), "none");
    store.deleteKey("text");
    // Deleting an absent key must pass quietly and leave the other keys as they are.
    store.deleteKey("never there");
    EXPECT_FALSE(store.hasKey("text"));
    EXPECT_TRUE(store.hasKey("number"));
    store.deleteAll();
    EXPECT_FALSE(store.hasKey("number"));
    // The length is passed because the constructor would otherwise stop at the zero byte. If the
    // store cut the key there too, it would be found under "a".
    const std::string withNul("a\0b", 3);
    store.setString(withNul, "x");
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_EQ(store.getString(withNul), "x");
}

TEST_F(StoreTest, IntegerReadsFollowEveryWriteOfTheStore) {
    // Integers are read from a cache once read; each write, of any kind, must move it along.
    engine::KeyValueStore store(file);
    // Read before anything is written: a cache that kept this default as the value would still
    // answer 0 after the next line.
    EXPECT_EQ(store.getInt("Gate", 0), 0);
    store.setInt("Gate", 1);
    EXPECT_EQ(store.getInt("Gate", 0), 1);
    store.setString("Gate", "owned");
    // The text has replaced the integer, so a cached 1 would be wrong here and the default is due.
    EXPECT_EQ(store.getInt("Gate", -1), -1);
    store.setInt("Gate", 2);
    store.deleteKey("Gate");
    EXPECT_EQ(store.getInt("Gate", 9), 9);
    store.setInt("Gate", 3);
    // By the time of deleteAll, Other has been read since its last write and Gate has not, so both
    // situations are covered.
    store.setInt("Other", 4);
    EXPECT_EQ(store.getInt("Other"), 4);
    store.deleteAll();
    EXPECT_EQ(store.getInt("Gate", 5), 5);
    EXPECT_EQ(store.getInt("Other", 6), 6);
    store.setInt("Gate", 7);
    engine::KeyValueStore reopened(file);  // and every write is on disk, not only in the cache
    EXPECT_EQ(reopened.getInt("Gate"), 7);
    EXPECT_FALSE(reopened.hasKey("Other"));
}

// The source store is closed before its size and time are noted, so a later difference could not
// come from its own closing.
TEST_F(StoreTest, CopyFromReadsAnotherStoreWithoutChangingIt) {
    {
        engine::KeyValueStore player(file);
        player.setInt("PURCHASE_SUPER_GATE", 1);
        player.setString("PURCHASE_PUKAEND", "2026-1-1");
    }
    const auto sizeBefore = fs::file_size(file);
    const auto timeBefore = fs::last_write_time(file);
    engine::KeyValueStore copy;
    // A key present on both sides: the copied 1 has to replace this 0.
    copy.setInt("PURCHASE_SUPER_GATE", 0);
    EXPECT_TRUE(copy.copyFrom(file));
    EXPECT_EQ(copy.getInt("PURCHASE_SUPER_GATE"), 1);
    EXPECT_EQ(copy.getString("PURCHASE_PUKAEND"), "2026-1-1");
    copy.setInt("PURCHASE_SUPER_GATE", 5);  // the copy's writes stay in the copy
    EXPECT_EQ(fs::file_size(file), sizeBefore);
    EXPECT_EQ(fs::last_write_time(file), timeBefore);
    // Opens the file as a store only after the size and time were compared, so this opening cannot
    // disturb them.
    EXPECT_EQ(engine::KeyValueStore(file).getInt("PURCHASE_SUPER_GATE"), 1);

    engine::Log::Capture log;
    const std::string missing = (dir / "none.sqlite").string();
    EXPECT_FALSE(copy.copyFrom(missing));
    EXPECT_TRUE(log.containsError(missing));
    // A failed copy must not leave a new, empty file behind at the path it was asked to read.
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(StoreTest, AStoreThatCannotOpenFallsBackToMemoryAndLeavesTheFileAlone) {
    struct Case {
        const char* name;
        std::string path;
    };
    const std::string garbage = (dir / "garbage.sqlite").string();
    {
        std::ofstream out(garbage, std::ios::binary);
        out << "this is not a database, but it is somebody's file and must stay as it is ........";
    }
    // Three different failures: the parent folder is absent, the path is a folder, and the file
    // exists but holds something else.
    const Case cases[] = {
        {"folder missing", (dir / "no" / "such" / "prefs.sqlite").string()},
        {"a folder, not a file", dir.string()},
        {"not a database", garbage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must exist before the store does, since the error is logged while the store is being
        // constructed.
        engine::Log::Capture log;
        engine::KeyValueStore store(c.path);
        EXPECT_TRUE(log.containsError(c.path));
        store.setInt("k", 3);
        EXPECT_EQ(store.getInt("k"), 3);
    }
    std::ifstream in(garbage, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searching backwards from position 0 can match only at the start, so this compares the
    // beginning of the file.
    EXPECT_EQ(kept.rfind("this is not a database", 0), 0u);
}

}  // namespace
}  // namespace enginetest
