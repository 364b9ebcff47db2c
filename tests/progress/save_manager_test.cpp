// The save file on disk: its location, safe replacement, damaged files kept
// aside with the backup loaded instead, and a writer killed at random moments.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "economy/BigInteger.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "progress/save/NrbfCodec.h"
#include "progress/save/SaveLoadManager.h"
#include "support/SaveFixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace Core::Utilities;
using savetest::readFile;
using savetest::writeFile;

// Every test works in its own temporary folder, which the device profile names as the place for
// persistent data. The helpers save and load under one fixed name, while file() and bak() give the
// paths where the results must appear, so a test can damage, replace or inspect them directly.
class SaveFiles : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        // The profile is shared by the whole process, so the old one is kept and TearDown puts it
        // back for the tests that follow.
        previous_ = engine::Device::profile();
        engine::DeviceProfile p = previous_;
        p.persistentDataPath = dir_.path().string();
        engine::Device::setProfile(p);
    }
    void TearDown() override { engine::Device::setProfile(previous_); }

    fs::path file() const { return dir_.path() / "MyData" / "InGameDataManager" / "InGameData.settings.binary"; }
    fs::path bak() const { return file().string() + ".bak"; }
    // Lists the files that a load has set aside. With the error code, a missing folder gives an
    // empty list instead of an exception.
    std::vector<fs::path> damaged() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(file().parent_path(), ec))
            if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path());
        return out;
    }
    // Counts whatever is in the folder, temporaries and set-aside files included, so a stray file
    // of any name shows up. The folder must exist, or the iterator throws.
    std::size_t entries() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(file().parent_path())) ++n;
        return n;
    }
    // The amount of money serves as a label: the records are otherwise equal, so it tells which
    // save a load returned.
    static SavedGameData withMoney(const std::string& money) {
        SavedGameData d = savetest::playedRecord();
        d.currency->money = money;
        return d;
    }
    bool save(const SavedGameData& d) { return SaveLoadManager::Save(d, "InGameData.settings", "InGameDataManager/"); }
    std::optional<SavedGameData> load() { return SaveLoadManager::Load("InGameData.settings", "InGameDataManager/"); }

    savetest::TempFolder dir_;
    engine::DeviceProfile previous_;
};

TEST_F(SaveFiles, LocationHasTheGamesDoubledSeparatorAndResolvesToOneFile) {
    // The folder argument already ends in a separator and another is appended. The system treats
    // the two as one, which is why file() can name the same place with single separators.
    EXPECT_EQ(SaveLoadManager::DetermineSavePath("InGameDataManager/"),
              dir_.path().string() + "/MyData/InGameDataManager//");
    EXPECT_EQ(SaveLoadManager::DetermineSaveFileName("InGameData.settings"), "InGameData.settings.binary");
    ASSERT_TRUE(save(savetest::playedRecord()));
    EXPECT_TRUE(fs::is_regular_file(file()));
    EXPECT_EQ(entries(), 1u);  // no temporary left behind, no backup before a second save
}

TEST_F(SaveFiles, NoFolderLoadsTheDefaultAndTheNextSaveCreatesIt) {
    EXPECT_FALSE(load().has_value());
    SavedGameData fallback;
    fallback.guideStepId = 42;
    // The step 42 sets the fallback apart from a default-constructed record, so the result must be
    // the very value passed in.
    EXPECT_EQ(SaveLoadManager::Load("InGameData.settings", "InGameDataManager/", fallback), fallback);
    // Loading must not create the folder; only a save does.
    EXPECT_FALSE(fs::exists(dir_.path() / "MyData"));
    ASSERT_TRUE(save(savetest::playedRecord()));
    EXPECT_EQ(load(), savetest::playedRecord());
}

TEST_F(SaveFiles, TheFileIsTheRecordsStreamAndThePreviousGoodSaveIsTheBackup) {
    ASSERT_TRUE(save(withMoney("1")));
    ASSERT_TRUE(save(withMoney("2")));
    EXPECT_EQ(readFile(file()), Nrbf::encode(withMoney("2")));
    EXPECT_EQ(readFile(bak()), Nrbf::encode(withMoney("1")));
    EXPECT_EQ(load(), withMoney("2"));
}

// A backup that cannot be kept (a folder in its place) does not stop the
// save, but is said to the caller, who reports it; a good backup says nothing.
TEST_F(SaveFiles, ABackupThatCannotBeKeptIsSaidWhileTheSaveIsMade) {
    std::string error, backupError = "stale";
    ASSERT_TRUE(
        SaveLoadManager::Save(withMoney("1"), "InGameData.settings", "InGameDataManager/", &error, &backupError));
    EXPECT_EQ(backupError, "") << "the first save has no backup to keep";
    ASSERT_TRUE(
        SaveLoadManager::Save(withMoney("2"), "InGameData.settings", "InGameDataManager/", &error, &backupError));
    EXPECT_EQ(backupError, "");
    fs::remove(bak());
    fs::create_directories(bak() / "inside");
    EXPECT_TRUE(
        SaveLoadManager::Save(withMoney("3"), "InGameData.settings", "InGameDataManager/", &error, &backupError));
    EXPECT_NE(backupError.find("cannot keep the backup " + bak().string()), std::string::npos) << backupError;
    EXPECT_EQ(load(), withMoney("3"));
    EXPECT_TRUE(fs::exists(bak() / "inside")) << "the folder is left as it is";
}

// The periodic save keeps one writer from save to save (its names, the
// stream, the file in place and the record it decoded to). Whatever happens
// to the files between its saves, each save leaves what a save of its own
// would: the new record in place, the last good one as the backup, a damaged
// file kept aside and never made the backup, no temporary file behind.
TEST_F(SaveFiles, AWriterKeptFromSaveToSaveLeavesWhatEachSaveOfItsOwnWould) {
    SaveWriter writer(SaveLoadManager::DetermineSavePath("InGameDataManager/") +
                      SaveLoadManager::DetermineSaveFileName("InGameData.settings"));
    EXPECT_EQ(writer.path(), file().string());
    SavedGameData big = withMoney("12345678901234567890123456789012345678901234567890");
    std::vector<std::optional<SavedBuildDomain>> builds;
    for (int k = 0; k < 30; ++k) builds.emplace_back(SavedBuildDomain{k, std::vector<int>(10, k)});
    big.buildDomains = builds;
    const std::optional<SavedGameData> none;
    struct Step {
        const char* name;
        std::function<void()> before;  // done to the files before the save
        SavedGameData record;
        std::optional<SavedGameData> backup;  // nullopt: no backup file
        std::size_t damaged;
        bool backupSaid;  // the save says the backup could not be kept
    } steps[] = {
        {"the first save", [] {}, withMoney("1"), none, 0, false},
        {"the second", [] {}, withMoney("2"), withMoney("1"), 0, false},
        {"a larger record", [] {}, big, withMoney("2"), 0, false},
        {"a smaller one after it", [] {}, withMoney("3"), big, 0, false},
        {"the file in place damaged",
         [&] {
             auto bytes = readFile(file());
             bytes.resize(bytes.size() - 3);
             writeFile(file(), bytes);
         },
         withMoney("4"), big, 1, false},
        {"the next save after it", [] {}, withMoney("5"), withMoney("4"), 1, false},
        {"the file replaced by another good save", [&] { writeFile(file(), Nrbf::encode(withMoney("6"))); },
         withMoney("7"), withMoney("6"), 1, false},
        {"a folder where the backup goes",
         [&] {
             fs::remove(bak());
             fs::create_directories(bak() / "inside");
         },
         withMoney("8"), none, 1, true},
        {"the folder taken away again", [&] { fs::remove_all(bak()); }, withMoney("9"), withMoney("8"), 1, false},
        {"the whole data folder removed", [&] { fs::remove_all(dir_.path() / "MyData"); }, withMoney("10"), none, 0,
         false},
        {"then saved again", [] {}, withMoney("11"), withMoney("10"), 0, false},
    };
    for (auto& step : steps) {
        step.before();
        std::string error, backupError;
        ASSERT_TRUE(writer.save(step.record, &error, &backupError)) << step.name << ": " << error;
        EXPECT_EQ(!backupError.empty(), step.backupSaid) << step.name << ": " << backupError;
        EXPECT_EQ(readFile(file()), Nrbf::encode(step.record)) << step.name;
        if (step.backup) {
            EXPECT_EQ(readFile(bak()), Nrbf::encode(*step.backup)) << step.name;
        } else if (!step.backupSaid) {
            EXPECT_FALSE(fs::exists(bak())) << step.name;
        }
        EXPECT_EQ(damaged().size(), step.damaged) << step.name;
        for (const auto& e : fs::directory_iterator(file().parent_path()))
            EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos)
                << step.name << ": " << e.path() << " is left behind";
    }
    EXPECT_EQ(load(), withMoney("11"));
}

TEST_F(SaveFiles, ADamagedSaveIsKeptAsideAndTheBackupLoads) {
    ASSERT_TRUE(save(withMoney("1")));
    ASSERT_TRUE(save(withMoney("2")));
    auto bytes = readFile(file());
    // Half a stream is a valid beginning with no end, as an interrupted write could leave it.
    bytes.resize(bytes.size() / 2);
    writeFile(file(), bytes);
    engine::Log::Capture log;
    EXPECT_EQ(load(), withMoney("1"));
    EXPECT_TRUE(log.containsError("cannot be decoded"));
    ASSERT_EQ(damaged().size(), 1u);
    EXPECT_EQ(readFile(damaged()[0]), bytes);  // kept, never deleted
    // The next save starts a fresh file and keeps the damaged one.
    ASSERT_TRUE(save(withMoney("3")));
    EXPECT_EQ(load(), withMoney("3"));
    EXPECT_EQ(damaged().size(), 1u);
}

TEST_F(SaveFiles, BothDamagedGivesTheDefaultAndKeepsBoth) {
    ASSERT_TRUE(save(withMoney("1")));
    ASSERT_TRUE(save(withMoney("2")));
    // An empty file counts as damage and not as a missing save: it is set aside as well, which
    // makes two damaged files below.
    writeFile(file(), {});
    writeFile(bak(), {0, 1, 2});
    EXPECT_FALSE(load().has_value());
    EXPECT_EQ(damaged().size(), 2u);
    EXPECT_FALSE(fs::exists(file()));
}

// Tries each proper prefix of the stream, from zero bytes to all but the last one. No length may
// pass for a complete record.
TEST_F(SaveFiles, EveryCutOfTheSaveFallsBackToTheBackup) {
    const auto good = Nrbf::encode(withMoney("1"));
    const auto full = Nrbf::encode(withMoney("2"));
    fs::create_directories(file().parent_path());
    for (std::size_t n = 0; n < full.size(); ++n) {
        // Both files are written anew for each length, because the load before has moved the cut
        // one away.
        writeFile(bak(), good);
        writeFile(file(), std::vector<std::uint8_t>(full.begin(), full.begin() + static_cast<long>(n)));
        ASSERT_EQ(load(), withMoney("1")) << "cut at " << n;
        // Clears the file set aside in this pass, so that thousands of them do not pile up in the
        // folder.
        for (const auto& p : damaged()) fs::remove(p);
    }
}

// Each round applies one to four random edits to a good stream: a byte overwritten, a bit flipped,
// a byte removed or a byte inserted. Decoding the bytes directly gives the expected outcome,
// against which the load through the files is then checked.
TEST_F(SaveFiles, RandomlyDamagedSavesNeverCrashAndLoadSomethingSound) {
    const auto good = Nrbf::encode(withMoney("1"));
    const auto original = Nrbf::encode(withMoney("2"));
    fs::create_directories(file().parent_path());
    // The fixed seed gives the same damage on every run, so a failing round can be repeated.
    std::mt19937 random(20240601);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        auto bytes = original;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 4) {
                case 0:
                    bytes[at] = static_cast<std::uint8_t>(random());
                    break;
                case 1:
                    bytes[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
                    break;
                case 2:
                    bytes.erase(bytes.begin() + static_cast<long>(at));
                    break;
                default:
                    bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<std::uint8_t>(random()));
            }
            // Keeps the next edit's remainder by bytes.size() from dividing by zero.
            if (bytes.empty()) bytes.push_back(0);
        }
        const auto direct = Nrbf::decode(bytes);
        if (!direct.ok()) {
            ++refused;
            EXPECT_FALSE(direct.error.empty());
        }
        if (round % 10 != 0) continue;  // every tenth goes through the files
        writeFile(bak(), good);
        writeFile(file(), bytes);
        const auto loaded = load();
        ASSERT_TRUE(loaded.has_value());
        // Damage can still leave a stream that decodes, for example with one digit changed. Such a
        // file loads as what it now says; the backup is used only when decoding refuses.
        if (direct.ok())
            EXPECT_EQ(*loaded, *direct.record);
        else
            EXPECT_EQ(*loaded, withMoney("1"));
        for (const auto& p : damaged()) fs::remove(p);
    }
    // Guards the test itself: if the decoder accepted nearly everything, the checks above would
    // still pass, but fewer than 2001 of the 3000 rounds would be refused.
    EXPECT_GT(refused, 2000);
}

TEST_F(SaveFiles, AFailedWriteLeavesTheOldSaveIntact) {
    ASSERT_TRUE(save(withMoney("1")));
    const auto before = readFile(file());
    // A disk that takes no more than 64 bytes per file, in a child so the
    // limit stays there.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        SavedGameData big = withMoney(std::string(500, '9'));
        if (save(big)) ::_exit(1);
        // A writer kept for the next save leaves no partial file behind either.
        SaveWriter kept(file().string());
        if (kept.save(big)) ::_exit(1);
        ::_exit(entries() == 1 ? 0 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 1) << "the save reported success";
    EXPECT_NE(WEXITSTATUS(status), 2) << "the kept writer left its partial file until its next save";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(file()), before);
    EXPECT_EQ(entries(), 1u);  // the partial temporary is gone
    EXPECT_EQ(load(), withMoney("1"));
}

// A record the reader would refuse is never written: the save fails saying
// which limit it passes, and the save in place and its backup stay as they are
// (such a save was once written, refused at the next start, and every start
// became a new player).
TEST_F(SaveFiles, ARecordTheReaderWouldRefuseIsNeverWritten) {
    struct Case {
        const char* name;
        std::function<void(SavedGameData&)> change;
        const char* why;
    } cases[] = {
        {"money beyond the longest text", [](SavedGameData& d) { d.currency->money = std::string(5000, '9'); },
         "longer than the 4096"},
        {"a stream beyond the largest save",
         [](SavedGameData& d) { d.completedTaskIds = std::vector<int>(SaveLoadManager::kMaxFileBytes / 4, 1); },
         "more than the 16777216"},
        {"mostly missing entries",
         [](SavedGameData& d) { d.facilities = std::vector<std::optional<FacilityDomain>>(50000); },
         "too many missing entries"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_.path() / "MyData");
        ASSERT_TRUE(save(withMoney("1")));
        ASSERT_TRUE(save(withMoney("2")));
        SavedGameData refused = withMoney("3");
        c.change(refused);
        engine::Log::Capture log;
        std::string why;
        EXPECT_FALSE(SaveLoadManager::SaveToPath(refused, file().string(), &why));
        EXPECT_NE(why.find("the progress cannot be saved"), std::string::npos) << why;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_TRUE(log.containsError(c.why));
        EXPECT_EQ(readFile(file()), Nrbf::encode(withMoney("2")));
        EXPECT_EQ(readFile(bak()), Nrbf::encode(withMoney("1")));
        EXPECT_EQ(entries(), 2u);  // no temporary, nothing set aside
        EXPECT_EQ(load(), withMoney("2"));
    }
}

// Money far beyond anything play reaches (the longest text a save holds is
// 4,096 bytes) is damage: 15 million digits once took seconds to load and to
// save again. The file is set aside unparsed and the backup loads.
TEST_F(SaveFiles, MoneyBeyondAnyPlayIsDamageAndTheBackupLoads) {
    for (const std::size_t digits : {Nrbf::kMaxTextBytes + 1, std::size_t{15'000'000}}) {
        SCOPED_TRACE(std::to_string(digits) + " digits");
        fs::remove_all(dir_.path() / "MyData");
        ASSERT_TRUE(save(withMoney("1")));
        ASSERT_TRUE(save(withMoney("2")));
        writeFile(file(), Nrbf::encode(withMoney(std::string(digits, '7'))));
        engine::Log::Capture log;
        EXPECT_EQ(load(), withMoney("1"));
        EXPECT_TRUE(log.containsError("money is a text of " + std::to_string(digits) + " bytes, longer than the 4096"));
        EXPECT_EQ(damaged().size(), 1u);
    }
}

// A file that fails at every start (written by an older build whose limits
// differed, say) is set aside each time; only the newest copies stay, and
// names that are not such copies are left alone.
TEST_F(SaveFiles, CopiesKeptAsideAreTheNewestFew) {
    ASSERT_TRUE(save(withMoney("1")));
    const fs::path folder = file().parent_path();
    const std::string base = file().filename().string() + ".damaged-";
    for (const char* old : {"20261224-101500", "20261224-101500-2", "20261225-090000", "20261225-090000-10"})
        writeFile(folder / (base + old), {1});
    writeFile(folder / (base + "notes.txt"), {2});
    for (std::uint8_t start = 0; start < 4; ++start) {
        writeFile(file(), {0, start});  // damaged again
        load();
    }
    const auto kept = damaged();
    std::vector<std::string> names;
    for (const auto& p : kept) names.push_back(p.filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(kept.size(), SaveLoadManager::kDamagedCopiesKept + 1) << testing::PrintToString(names);
    EXPECT_TRUE(fs::exists(folder / (base + "notes.txt")));
    EXPECT_FALSE(fs::exists(folder / (base + "20261224-101500")));
    EXPECT_FALSE(fs::exists(folder / (base + "20261224-101500-2")));
    EXPECT_FALSE(fs::exists(folder / (base + "20261225-090000")));
    EXPECT_TRUE(fs::exists(folder / (base + "20261225-090000-10")));  // numbered, not by the text of the number
    // The four copies of this run are the newest: every one is kept.
    const std::size_t ofThisRun = std::count_if(names.begin(), names.end(), [&](const std::string& n) {
        return n != base + "20261225-090000-10" && n != base + "notes.txt";
    });
    EXPECT_EQ(ofThisRun, 4u) << testing::PrintToString(names);
}

TEST_F(SaveFiles, AFolderThatCannotBeMadeFailsTheSaveWithALogLine) {
    fs::create_directories(dir_.path());
    writeFile(dir_.path() / "MyData", {1});  // a file where the folder should be
    engine::Log::Capture log;
    EXPECT_FALSE(save(savetest::playedRecord()));
    EXPECT_TRUE(log.containsError("cannot create the folder"));
    EXPECT_EQ(readFile(dir_.path() / "MyData"), std::vector<std::uint8_t>{1});
}

// A save killed after its backup step, before its rename: the backup is the
// main file itself (one inode) and the new file lies complete under its
// temporary name. The next load takes the save in place, and the next save
// leaves no litter and a backup one generation old.
TEST_F(SaveFiles, ASaveCutShortAfterItsBackupLeavesNoLitterAndAnHonestBackup) {
    ASSERT_TRUE(save(withMoney("1")));
    ASSERT_TRUE(save(withMoney("2")));
    // A hard link cannot be created over an existing name, so the backup of the second save has to
    // go first.
    fs::remove(bak());
    fs::create_hard_link(file(), bak());
    writeFile(file().string() + ".tmp-999-0", Nrbf::encode(withMoney("3")));
    EXPECT_EQ(load(), withMoney("2"));
    ASSERT_TRUE(save(withMoney("4")));
    // Main file and backup shared one inode. Had the save written into the main file in place, the
    // backup would have changed with it and would not hold 2.
    EXPECT_EQ(readFile(bak()), Nrbf::encode(withMoney("2")));
    ASSERT_TRUE(save(withMoney("5")));
    EXPECT_EQ(readFile(bak()), Nrbf::encode(withMoney("4")));
    EXPECT_EQ(load(), withMoney("5"));
    EXPECT_EQ(entries(), 2u) << "only the save and its backup are left";
}

// A save killed after the damaged main file was set aside (or before it was),
// before the new file's rename: the newest complete temporary save is the
// player's latest progress and is recovered, not the older backup.
TEST_F(SaveFiles, TheNewestCompleteTemporarySaveIsRecoveredWhenTheMainFileIsGone) {
    const auto full = Nrbf::encode(withMoney("3"));
    const auto cut = std::vector<std::uint8_t>(full.begin(), full.begin() + static_cast<long>(full.size() / 2));
    // Each case describes the folder as a killed save leaves it: the state of the main file, the
    // temporaries with their ages, and the record the load has to return.
    struct Case {
        const char* name;
        bool mainDamaged;                                                    // else the main file was already set aside
        std::vector<std::pair<std::vector<std::uint8_t>, int>> temporaries;  // bytes, age in seconds
        std::optional<SavedGameData> expected;
    } cases[] = {
        {"the damaged file set aside, the new save complete", false, {{full, 0}}, withMoney("3")},
        {"killed before the damaged file was set aside", true, {{full, 0}}, withMoney("3")},
        {"an older complete save and a newer cut one", false, {{full, 20}, {cut, 0}}, withMoney("3")},
        {"only a cut one: the backup", false, {{cut, 0}}, withMoney("1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from the same state, with 2 in the main file and 1 in the backup,
        // before the main file is damaged or removed.
        fs::remove_all(dir_.path() / "MyData");
        ASSERT_TRUE(save(withMoney("1")));
        ASSERT_TRUE(save(withMoney("2")));  // the backup holds 1
        if (c.mainDamaged)
            writeFile(file(), {1, 2, 3});
        else
            fs::remove(file());
        int n = 0;
        for (const auto& [bytes, age] : c.temporaries) {
            const fs::path t = file().string() + ".tmp-4242-" + std::to_string(n++);
            writeFile(t, bytes);
            // The age is set by hand, so that it decides which temporary is newest and not the
            // speed of the loop. In the third case the cut file is 20 seconds newer, yet the older
            // complete one must win.
            fs::last_write_time(t, fs::file_time_type::clock::now() - std::chrono::seconds(age));
        }
        engine::Log::Capture log;
        EXPECT_EQ(load(), c.expected);
        if (c.expected == withMoney("3")) {
            EXPECT_TRUE(log.containsError("recovered the save written last"));
            EXPECT_EQ(readFile(file()), full) << "the recovered save is the main file";
        }
        // The backup stays at 1 in every case; a recovery must not overwrite it.
        EXPECT_EQ(readFile(bak()), Nrbf::encode(withMoney("1")));
        // No temporary may remain after the load, whether it was recovered or found to be cut.
        for (const auto& e : fs::directory_iterator(file().parent_path()))
            EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    }
}

// What stands at the save's place but is no file of ours to judge is not
// damage: the load refuses with a message, the save too, and neither moves it.
TEST_F(SaveFiles, ASavePathThatIsNoReadableFileIsRefusedAndLeftAlone) {
    // make puts the obstacle in place, stillThere checks that it survived, and because is the part
    // of the message that names its kind.
    struct Case {
        const char* name;
        std::function<void()> make;
        std::function<bool()> stillThere;
        const char* because;
    } cases[] = {
        {"a folder at the save's place", [&] { fs::create_directories(file() / "inside"); },
         [&] { return fs::is_directory(file() / "inside"); }, "it is a folder"},
        {"a pipe at the save's place",
         [&] {
             fs::create_directories(file().parent_path());
             // Opening a pipe for reading normally waits for a writer, so a load that did not look
             // at the kind first would hang here. A failed assertion leaves only this lambda, not
             // the test.
             ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0);
         },
         [&] { return fs::is_fifo(file()); }, "not a regular file"},
        {"a folder at the backup's place with no save",
         [&] {
             // No main file is created, so the load has to turn to the backup's place and finds
             // the folder there.
             fs::create_directories(bak());
             writeFile(bak() / "x", {7});
         },
         [&] { return readFile(bak() / "x") == std::vector<std::uint8_t>{7}; }, "it is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_.path() / "MyData");
        c.make();
        engine::Log::Capture log;
        // Caught by hand instead of with EXPECT_THROW, because the text of the exception is
        // checked too.
        try {
            load();
            ADD_FAILURE() << "the load went on";
        } catch (const SaveAccessError& e) {
            EXPECT_NE(std::string(e.what()).find(c.because), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("left as it is"), std::string::npos) << e.what();
        }
        // Only the first two cases have something at the save's own place. With just the backup
        // blocked, the save is not tried.
        if (fs::exists(file()) || fs::is_fifo(file())) {
            EXPECT_FALSE(save(withMoney("1")));
            EXPECT_TRUE(log.containsError("cannot be replaced"));
        }
        EXPECT_TRUE(c.stillThere());
        EXPECT_TRUE(damaged().empty());
    }
}

TEST_F(SaveFiles, ASaveThatCannotBeReadForLackOfPermissionIsNotDamage) {
    // The superuser can read the file whatever its mode, so the load would succeed and the test
    // would prove nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    ASSERT_TRUE(save(withMoney("1")));
    fs::permissions(file(), fs::perms::none);
    EXPECT_THROW(load(), SaveAccessError);
    // The save must refuse as well, since replacing a file it cannot read might discard good
    // progress.
    EXPECT_FALSE(save(withMoney("2")));
    // With the permissions back, the first record loads, which shows that neither refusal touched
    // the file.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(load(), withMoney("1"));
}

// Thirty times, a child saves in an endless loop until it is killed at a random moment, and the
// parent then loads what was left. Files carry over from one round to the next, so later rounds
// also start from the leavings of earlier ones.
TEST_F(SaveFiles, KillingASaverAtRandomMomentsNeverLeavesThePlayerWithoutASave) {
    ASSERT_TRUE(save(withMoney("0")));
    std::mt19937 random(7);
    for (int round = 0; round < 30; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The label tells rounds apart: the second save of round 3 holds 300002.
            for (int i = 1;; ++i) save(withMoney(std::to_string(round * 100000 + i)));
        }
        // Waits between 0.5 and about 15.5 milliseconds, so the kill can fall into different steps
        // of a save. The child is then reaped before the load, so nothing is still writing.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 15000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        engine::Log::Capture log;
        const auto loaded = load();
        ASSERT_TRUE(loaded.has_value()) << "round " << round;
        // Which save survives depends on timing, so only its being a proper number is checked, not
        // its value.
        EXPECT_TRUE(PassengerOrvellan::BigInteger::tryParse(*loaded->currency->money).has_value());
        EXPECT_FALSE(log.containsError("cannot be decoded")) << "round " << round;
        EXPECT_TRUE(damaged().empty());
    }
    // Loading swept the temporaries of the killed savers.
    EXPECT_LE(entries(), 2u);
}

}  // namespace
