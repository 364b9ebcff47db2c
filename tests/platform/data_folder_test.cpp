// The data folder of a run: resolved once to its real path, and held by one
// instance at a time.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/DataFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::DataFolder;
using platform::DataFolderError;

// A fresh folder of its own, removed afterwards.
class TempFolder {
public:
    // mkdtemp fills in the X's inside pattern itself, so pattern is read as the folder's name
    // after the call has succeeded. When it fails, path_ stays empty.
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "station-data-folder-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    // The error_code form of remove_all reports a failure instead of throwing it, and an exception
    // leaving a destructor would end the whole test program.
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(DataFolderTest, ResolvesTheFolderAsTheFileSystemDoesOrSaysWhyNot) {
    TempFolder dir;
    // The system's temporary folder may itself be reached through a link, and resolve answers with
    // the real path, so the expected paths are built on the real one.
    const fs::path base = fs::canonical(dir.path());
    fs::create_directories(base / "real" / "inner");
    fs::create_directory_symlink(base / "real" / "inner", base / "link");
    // Serves two refusals below: once as the folder itself, and once as the parent of "below".
    std::ofstream(base / "file") << "x";
    struct Case {
        std::string given;
        std::string resolved;  // empty: refused
        const char* because;
    } cases[] = {
        {(base / "new" / "nested").string(), (base / "new" / "nested").string(), nullptr},
        // "link/.." is the link's target's parent, not base: the kernel's reading, for every store.
        {(base / "link" / ".." / "data").string(), (base / "real" / "data").string(), nullptr},
        {(base / "link").string(), (base / "real" / "inner").string(), nullptr},
        {(base / "file").string(), "", "cannot create the data folder"},
        {(base / "file" / "below").string(), "", "cannot create the data folder"},
        {"", "", "is not named"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // A null because marks a case that must be accepted, and resolved is compared for those
        // cases alone.
        if (c.because) {
            try {
                DataFolder::resolve(c.given);
                // ADD_FAILURE notes the failure and carries on, so the remaining cases still run.
                ADD_FAILURE() << "accepted";
            } catch (const DataFolderError& e) {
                EXPECT_NE(std::string(e.what()).find(c.because), std::string::npos) << e.what();
                // The message has to quote the path as it was given, not as resolved. For the
                // empty name that means a bare pair of quotes.
                EXPECT_NE(std::string(e.what()).find("\"" + c.given + "\""), std::string::npos) << e.what();
            }
        } else {
            EXPECT_EQ(DataFolder::resolve(c.given), c.resolved);
            // resolve also makes the folder: neither "new/nested" nor "real/data" was there before
            // the call.
            EXPECT_TRUE(fs::is_directory(c.resolved));
        }
    }
    EXPECT_FALSE(fs::exists(base / "data")) << "nothing is made where \"..\" would lexically point";
}

TEST(DataFolderTest, OneInstanceHoldsTheFolderAndASecondIsToldWho) {
    TempFolder dir;
    const fs::path data = dir.path() / "data";
    {
        // The inner scope ends the first holder's life before the folder is taken again below.
        DataFolder first(data.string());
        // canonical throws for a path that does not exist, and the test never makes data, so this
        // also shows that the constructor did.
        EXPECT_EQ(first.path(), fs::canonical(data).string());
        // The same folder by another name is the same folder.
        fs::create_directory_symlink(data, dir.path() / "alias");
        for (const fs::path& again : {data, dir.path() / "alias"}) {
            try {
                DataFolder second(again.string());
                ADD_FAILURE() << "a second instance took " << again;
            } catch (const DataFolderError& e) {
                // Both holders live in this one process, so the holder named must be our own
                // process id. A lock that kept out other processes alone would let the second one
                // in.
                EXPECT_NE(std::string(e.what()).find("in use by another instance of the game (process " +
                                                     std::to_string(::getpid()) + ")"),
                          std::string::npos)
                    << e.what();
            }
        }
    }
    // The constructor throws while the folder is held, which would fail the test here.
    DataFolder afterwards(data.string());  // released with the first
    EXPECT_TRUE(fs::exists(data / DataFolder::kLockFileName));
}

// The lock file is written (truncated to the holder's process id), so a link
// in its place would have the game write wherever the link points.
TEST(DataFolderTest, ALockFileThatIsNoPlainFileOfItsOwnIsRefusedAndNothingIsWritten) {
    TempFolder dir;
    const fs::path outside = dir.path() / "outside";
    fs::create_directories(outside);
    const std::string precious = "the player's own file, outside the data folder\n";
    // make puts something at the lock file's path before the folder is opened, and says is a part
    // of the refusal expected for it.
    struct Case {
        const char* name;
        std::function<void(const fs::path& lock)> make;
        const char* says;
    } cases[] = {
        {"a symbolic link to a file outside",
         [&](const fs::path& lock) {
             // The temporary stream is closed at the end of this statement, so the text is on disk
             // before the link is made and the folder opened.
             std::ofstream(outside / "notes.txt") << precious;
             fs::create_symlink(outside / "notes.txt", lock);
         },
         "is a symbolic link"},
        {"a dangling symbolic link", [&](const fs::path& lock) { fs::create_symlink(outside / "made.txt", lock); },
         "is a symbolic link"},
        {"a hard link to a file outside",
         [&](const fs::path& lock) {
             // A hard link looks like an ordinary file when asked for its type; what gives it away
             // is that the file has more than one name.
             std::ofstream(outside / "hard.txt") << precious;
             fs::create_hard_link(outside / "hard.txt", lock);
         },
         "is a hard link"},
        {"a pipe", [](const fs::path& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); }, "is not a plain file"},
        {"a folder", [](const fs::path& lock) { fs::create_directories(lock); }, "cannot open the lock file"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, data0 to data4, so nothing a case leaves at the
        // lock's path reaches the next.
        const fs::path data = dir.path() / ("data" + std::to_string(n++));
        fs::create_directories(data);
        const fs::path lock = data / DataFolder::kLockFileName;
        c.make(lock);
        try {
            DataFolder folder(data.string());
            ADD_FAILURE() << "the lock was taken";
        } catch (const DataFolderError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            // The lock file's own path must be in the message, so that the player knows which file
            // to look at.
            EXPECT_NE(std::string(e.what()).find(lock.string()), std::string::npos) << e.what();
        }
    }
    // Read after all the cases have run. Taking the lock would have cut these files down to a
    // process id, so the text must still match in full.
    for (const char* file : {"notes.txt", "hard.txt"}) {
        std::ifstream in(outside / file);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), precious) << file << " was written";
    }
    EXPECT_FALSE(fs::exists(outside / "made.txt")) << "nothing is made where a dangling link points";
}

}  // namespace
