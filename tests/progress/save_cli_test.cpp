// station save: dump shows a file as decoded, from-json writes it back
// byte for byte, and bad input is refused with a reason and an exit code.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "support/SaveFixtures.h"
#include "support/StationTool.h"

namespace {

struct CliRun {
    int code;
    std::string out;
};

CliRun station(const std::string& args) {
    auto r = runStationTool(args, ToolStderr::Merge);
    return {r.exitCode, std::move(r.out)};
}

void writeText(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

TEST(SaveCommand, DumpThenFromJsonGivesTheSameBytes) {
    savetest::TempFolder dir;
    for (const char* name : {"played.binary", "quirks.binary"}) {
        SCOPED_TRACE(name);
        const auto fixture = savetest::savesDir() / name;
        const CliRun dump = station("save dump " + fixture.string());
        ASSERT_EQ(dump.code, 0) << dump.out;
        writeText(dir.path() / "r.json", dump.out);
        const CliRun back =
            station("save from-json " + (dir.path() / "r.json").string() + " " + (dir.path() / "r.binary").string());
        ASSERT_EQ(back.code, 0) << back.out;
        // The played fixture is laid out as we write; the quirks one holds layouts of
        // .NET's that we do not produce (a shared list, spare capacity), so it comes
        // back as the same record rather than the same bytes.
        if (std::string(name) == "played.binary") {
            EXPECT_EQ(savetest::readFile(dir.path() / "r.binary"), savetest::readFile(fixture));
        }
        EXPECT_EQ(station("save dump " + (dir.path() / "r.binary").string()).out, dump.out);
    }
}

TEST(SaveCommand, DumpKeepsFieldOrderAndShowsMissingPartsAsNull) {
    const CliRun dump = station("save dump " + (savetest::savesDir() / "quirks.binary").string());
    ASSERT_EQ(dump.code, 0) << dump.out;
    const auto first = dump.out.find("\"buildDomains\"");
    const auto last = dump.out.find("\"legendaries\"");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(first, dump.out.find("\"offLineSecond\": -9223372036854775808"));
    EXPECT_LT(dump.out.find("\"offLineSecond\""), last);
    EXPECT_NE(dump.out.find("\"propaganda\": null"), std::string::npos);
    EXPECT_NE(dump.out.find("\"childrenlevels\": null"), std::string::npos);
}

TEST(SaveCommand, BadInputIsRefusedWithAReason) {
    savetest::TempFolder dir;
    const auto in = (dir.path() / "in.json").string();
    const auto out = (dir.path() / "out.binary").string();
    struct Case {
        std::string json;
        int code;
        const char* message;
    } cases[] = {
        {"{\"buildDomains\": ", 1, "in.json: not valid JSON: "},
        {"{\"buildDomains\": " + std::string(200000, '[') + std::string(200000, ']') + "}", 1,
         "in.json: nested deeper than 128 levels"},
        {"[]", 1, "record is not an object"},
        {"{\"buildDomains\": null}", 1, "record.facilities is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json.substr(0, 40));
        writeText(in, c.json);
        const CliRun r = station("save from-json " + in + " " + out);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // A record the game could not read back is not written.
    std::string played = station("save dump " + (savetest::savesDir() / "played.binary").string()).out;
    const std::size_t money = played.find("\"money\": \"");
    ASSERT_NE(money, std::string::npos) << played;
    played.insert(money + 10, std::string(5000, '9'));
    writeText(in, played);
    const CliRun tooLong = station("save from-json " + in + " " + out);
    EXPECT_EQ(tooLong.code, 1);
    EXPECT_NE(tooLong.out.find("cannot be saved: its money is a text of"), std::string::npos) << tooLong.out;
    EXPECT_FALSE(std::filesystem::exists(out));

    EXPECT_EQ(station("save dump " + (savetest::savesDir() / "bad" / "cycle.binary").string()).code, 1);
    EXPECT_EQ(station("save dump").code, 2);
    // What is no save file is refused by its kind before anything is read, and
    // never more than a save can hold is read.
    struct Dump {
        std::string path;
        const char* message;
    } dumps[] = {
        {dir.path().string(), "it is a folder"},
        {"/dev/zero", "not a regular file"},
        {(dir.path() / "none.binary").string(), "cannot read"},
    };
    for (const auto& d : dumps) {
        const CliRun r = station("save dump " + d.path);
        EXPECT_EQ(r.code, 1) << d.path;
        EXPECT_NE(r.out.find(d.message), std::string::npos) << r.out;
    }
    EXPECT_EQ(station("save frobnicate x").code, 2);
}

}  // namespace
