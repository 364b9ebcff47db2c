// The save stream: layout as the .NET formatter writes it, exact round trips,
// and refusal of every malformed stream the reader must not accept.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "progress/save/NrbfCodec.h"
#include "support/SaveFixtures.h"

namespace {

using namespace Core::Utilities;
using savetest::readFile;
using savetest::savesDir;

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// A record using every corner of the format: long money, float edge values,
// int64 extremes, empty and missing lists, and runs of missing entries.
SavedGameData richRecord() {
    SavedGameData d = savetest::playedRecord();
    d.currency = SavedCurrencyDomain{"-98765432109876543210987654321098765432100", -7};
    d.propaganda = PropagandaDomain{-1, -0.0f};
    d.doubleEarn = DoubleEarnDomain{std::numeric_limits<float>::denorm_min(), std::numeric_limits<int>::min()};
    d.timeLimited = TimeLimitedDomain{1, 2, -std::numeric_limits<float>::max()};
    d.offLineSecond = std::numeric_limits<std::int64_t>::max();
    d.completedTaskIds = std::vector<int>{};
    d.completedNewTaskIds = std::nullopt;
    std::vector<std::optional<SavedBuildDomain>> builds;
    for (int run : {1, 2, 255, 256, 300}) {
        builds.emplace_back(SavedBuildDomain{run, std::vector<int>(static_cast<std::size_t>(run), run)});
        builds.insert(builds.end(), static_cast<std::size_t>(run), std::nullopt);
    }
    builds.emplace_back(SavedBuildDomain{-1, std::vector<int>{}});
    builds.emplace_back(SavedBuildDomain{-2, std::nullopt});
    d.buildDomains = builds;
    d.tasks = std::vector<std::optional<TaskDomain>>{};
    d.legendaries = std::nullopt;
    d.newTask = std::nullopt;
    return d;
}

TEST(NrbfLayout, PlayedRecordIsWrittenByteForByteAsTheDotNetFormatterLaysItOut) {
    const auto fixture = readFile(savesDir() / "played.binary");
    EXPECT_EQ(Nrbf::encode(savetest::playedRecord()), fixture);
    const auto decoded = Nrbf::decode(fixture);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(*decoded.record, savetest::playedRecord());
}

TEST(NrbfLayout, DotNetQuirksLoad_NullRunsSharedListCapacityAboveSize) {
    const auto fixture = readFile(savesDir() / "quirks.binary");
    const auto decoded = Nrbf::decode(fixture);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    const SavedGameData expected = savetest::quirksRecord();
    EXPECT_EQ(*decoded.record, expected);
    EXPECT_TRUE(std::signbit(decoded.record->doubleEarn->time));
    // Written again by us and read back, nothing changes.
    const auto again = Nrbf::decode(Nrbf::encode(*decoded.record));
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_EQ(*again.record, expected);
}

TEST(NrbfLayout, ListCapacityGrowsAsTheDotNetList) {
    const std::pair<std::size_t, int> cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {17, 32}, {100, 128}};
    for (auto [size, capacity] : cases) EXPECT_EQ(Nrbf::listCapacity(size), capacity) << size;
}

TEST(NrbfRoundTrip, EveryFieldSurvivesExactly) {
    for (const SavedGameData& original :
         {richRecord(), savetest::playedRecord(), savetest::quirksRecord(), SavedGameData{},
          SavedGameData::from(GameDataDomain::NewPlayer(savetest::smallConfig()))}) {
        const auto bytes = Nrbf::encode(original);
        const auto decoded = Nrbf::decode(bytes);
        ASSERT_TRUE(decoded.ok()) << decoded.error;
        const SavedGameData& d = *decoded.record;
        EXPECT_EQ(d, original);
        // == on floats hides the sign of zero; compare the bits too.
        if (original.propaganda) {
            EXPECT_EQ(bits(d.propaganda->timeLeft), bits(original.propaganda->timeLeft));
        }
        if (original.doubleEarn) {
            EXPECT_EQ(bits(d.doubleEarn->time), bits(original.doubleEarn->time));
        }
        if (original.timeLimited) {
            EXPECT_EQ(bits(d.timeLimited->timeLeft), bits(original.timeLimited->timeLeft));
        }
    }
}

TEST(NrbfRoundTrip, NanTimesKeepTheirBits) {
    SavedGameData d;
    d.propaganda = PropagandaDomain{1, std::bit_cast<float>(0x7FC01234u)};
    const auto decoded = Nrbf::decode(Nrbf::encode(d));
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(bits(decoded.record->propaganda->timeLeft), 0x7FC01234u);
}

TEST(NrbfRoundTrip, NonAsciiMoneyTextIsKeptAsUtf8) {
    SavedGameData d;
    d.currency = SavedCurrencyDomain{"金币 \xF0\x9F\x9A\x89", 1};
    const auto decoded = Nrbf::decode(Nrbf::encode(d));
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(decoded.record->currency->money, d.currency->money);
}

struct BadStream {
    const char* file;
    const char* error;
};

TEST(NrbfReader, RefusesMalformedStreamsWithAClearReason) {
    const BadStream cases[] = {
        {"empty", "empty"},
        {"no_header", "header"},
        {"version_1_1", "version 1.1"},
        {"version_2_0", "version 2.0"},
        {"root_id_zero", "root id 0"},
        {"root_not_found", "root object 99 is missing"},
        {"root_is_not_the_record", "root object is not a Core.Utilities.GameDataDomain"},
        {"trailing_byte", "1 bytes follow the end"},
        {"no_end", "ends in the middle"},
        {"unknown_record", "record kind 21"},
        {"class_with_members_untyped", "record kind 3"},
        {"unknown_class", "System.Diagnostics.Process\" is not part of the record"},
        {"dangling_reference", "reference to object 3"},
        {"repeated_id", "id 1 is used twice"},
        {"id_zero", "id 0 is not a valid id"},
        {"string_too_long", "runs past the end"},
        {"string_length_six_bytes", "beyond 2^31"},
        {"invalid_utf8", "UTF-8"},
        {"overlong_utf8", "UTF-8"},
        {"surrogate_utf8", "UTF-8"},
        {"bad_boolean", "isLock is not a boolean"},
        {"wrong_member_name", "member guideStepId expected"},
        {"wrong_member_type", "completedNewTaskIds has the wrong member type"},
        {"negative_array_length", "negative length"},
        {"huge_array_length", "more data than its size"},
        {"huge_int_array", "runs past the end"},
        {"null_run_overflows_array", "does not fit array 3"},
        {"list_size_beyond_items", "size 5 does not fit its 4 items"},
        {"wrong_class_for_member", "is not a Core.Utilities.CurrencyDomain"},
        {"cycle", "cycle"},
        {"element_refers_to_root", "cycle"},
        {"unreferenced_object", "object 3 is not part of the record"},
        {"nested_object", "record kind 5 is not expected as the value of Core.Utilities.GameDataDomain.currency"},
        {"top_level_string", "record kind 6"},
        {"undefined_library", "library 9 is not defined"},
        {"class_with_id_unknown_layout", "class layout 77"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto bytes = readFile(savesDir() / "bad" / (std::string(c.file) + ".binary"));
        const auto result = Nrbf::decode(bytes);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
}

TEST(NrbfReader, EveryCutOfAStreamIsRefused) {
    const auto full = readFile(savesDir() / "played.binary");
    for (std::size_t n = 0; n < full.size(); ++n) {
        const auto result = Nrbf::decode(std::span(full).first(n));
        ASSERT_FALSE(result.ok()) << "a stream cut at byte " << n << " was accepted";
        ASSERT_FALSE(result.error.empty());
    }
}

TEST(NrbfReader, SharedReferencesCannotInflateTheRecord) {
    // 200 buildings sharing one list of 200 000 entries would decode to 40 million
    // integers from a stream of under a megabyte: refused as more than it can hold.
    SavedGameData d;
    d.buildDomains = std::vector<std::optional<SavedBuildDomain>>{SavedBuildDomain{1, std::vector<int>(200000, 1)}};
    auto bytes = Nrbf::encode(d);
    const auto ok = Nrbf::decode(bytes);
    ASSERT_TRUE(ok.ok()) << ok.error;
    // Point 199 more array entries at the same building object: the array record is
    // ... length, Class, "Core.Utilities.BuildDomain", library 2, then its entries.
    const std::string name = "Core.Utilities.BuildDomain";
    std::vector<std::uint8_t> needle{4, static_cast<std::uint8_t>(name.size())};
    needle.insert(needle.end(), name.begin(), name.end());
    needle.insert(needle.end(), {2, 0, 0, 0});
    auto it = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
    ASSERT_NE(it, bytes.end());
    auto lengthAt = it - 4;
    std::int32_t count = 200;
    std::memcpy(&*lengthAt, &count, 4);
    auto refAt = it + static_cast<long>(needle.size());
    ASSERT_EQ(*refAt, 9);
    std::vector<std::uint8_t> refs(refAt, refAt + 5);
    std::vector<std::uint8_t> more;
    for (int i = 1; i < count; ++i) more.insert(more.end(), refs.begin(), refs.end());
    bytes.insert(refAt + 5, more.begin(), more.end());
    const auto result = Nrbf::decode(bytes);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("more data than its size"), std::string::npos) << result.error;
}

// An array whose run of nulls claims millions of entries costs five bytes on
// the wire for any count; padding after the end record (up to the largest
// stream a save may be, or a byte beyond) makes the file look large enough to
// hold them. The reader refuses it before it allocates the entries (their
// memory is charged against what the bytes can hold).
TEST(NrbfReader, ARunOfNullsCannotClaimMoreThanTheStreamHolds) {
    SavedGameData d;
    d.facilities = std::vector<std::optional<FacilityDomain>>(2);  // written as a run of two nulls
    const auto plain = Nrbf::encode(d);
    const std::string name = "Core.Utilities.FacilityDomain";
    std::vector<std::uint8_t> needle{4, static_cast<std::uint8_t>(name.size())};
    needle.insert(needle.end(), name.begin(), name.end());
    needle.insert(needle.end(), {2, 0, 0, 0, 13, 2});  // library 2, then ObjectNullMultiple256 of 2
    struct Case {
        std::int32_t claimed;
        std::size_t size;  // padded up to this size (0: not padded)
        const char* error;
    } cases[] = {
        {8'000'000, 0, "more data than its size"},
        {std::numeric_limits<std::int32_t>::max(), 0, "more data than its size"},
        {8'000'000, Nrbf::kMaxStreamBytes, "more data than its size"},
        {1'000'000, Nrbf::kMaxStreamBytes, "bytes follow the end"},  // within what 16 MB may hold: refused at the end
        {1'000'000, Nrbf::kMaxStreamBytes + 1, "larger than 16777216 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.claimed) + " nulls, padded to " + std::to_string(c.size) + " bytes");
        auto bytes = plain;
        auto it = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
        ASSERT_NE(it, bytes.end());
        std::memcpy(&*(it - 4), &c.claimed, 4);  // the array's length
        const auto runAt = it + static_cast<long>(needle.size()) - 2;
        std::vector<std::uint8_t> run{14, 0, 0, 0, 0};  // ObjectNullMultiple with a 32-bit count
        std::memcpy(run.data() + 1, &c.claimed, 4);
        bytes.erase(runAt, runAt + 2);
        bytes.insert(bytes.begin() + (runAt - bytes.begin()), run.begin(), run.end());
        if (c.size) bytes.resize(c.size, 0);
        const auto result = Nrbf::decode(bytes);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
}

// decode() reads a stream in our own order in one pass and leaves any other
// to the reader of any order: for every stream, whole, cut or with a byte
// changed, the two give the same record or the same refusal.
TEST(NrbfReader, TheOnePassReadingAnswersAsTheReaderOfAnyOrder) {
    std::vector<std::vector<std::uint8_t>> streams = {
        readFile(savesDir() / "played.binary"), readFile(savesDir() / "quirks.binary"), Nrbf::encode(richRecord()),
        Nrbf::encode(savetest::playedRecord())};
    for (const auto& entry : std::filesystem::directory_iterator(savesDir() / "bad"))
        if (entry.path().extension() == ".binary") streams.push_back(readFile(entry.path()));
    auto same = [](std::span<const std::uint8_t> bytes, const std::string& what) {
        const auto fast = Nrbf::decode(bytes);
        const auto any = Nrbf::decodeAnyOrder(bytes);
        ASSERT_EQ(fast.ok(), any.ok()) << what << ": " << fast.error << " / " << any.error;
        ASSERT_EQ(fast.error, any.error) << what;
        // Compared as written back, so a NaN time read from a changed byte compares by its bits.
        if (fast.ok()) {
            ASSERT_EQ(Nrbf::encode(*fast.record), Nrbf::encode(*any.record)) << what;
        }
    };
    std::size_t accepted = 0;
    for (std::size_t s = 0; s < streams.size(); ++s) {
        const auto& full = streams[s];
        accepted += Nrbf::decode(full).ok();
        same(full, "stream " + std::to_string(s));
        if (s >= 4) continue;  // the damaged ones are refused whole; their cuts add nothing
        for (std::size_t n = 0; n < full.size(); ++n) same(std::span(full).first(n), "cut at " + std::to_string(n));
        auto changed = full;
        for (std::size_t at = 0; at < full.size(); ++at) {
            for (const std::uint8_t to :
                 {std::uint8_t(full[at] ^ 0x01), std::uint8_t(full[at] ^ 0x80), std::uint8_t(0xFF)}) {
                changed[at] = to;
                same(changed, "byte " + std::to_string(at) + " changed to " + std::to_string(to));
            }
            changed[at] = full[at];
        }
    }
    EXPECT_EQ(accepted, 4u) << "the four whole saves decode";
}

// The save checks the file in place by decoding it into the record of its
// last check, whose storage it reuses: whatever that record held (more
// entries, fewer, missing ones, present ones), the answer is decode()'s, to
// the last member, and a refusal is decode()'s refusal.
TEST(NrbfReader, DecodingIntoAKeptRecordAnswersAsAFreshDecode) {
    SavedGameData everythingMissing;
    SavedGameData manyMachines = savetest::playedRecord();
    std::vector<std::optional<SavedBuildDomain>> builds;
    for (int k = 0; k < 40; ++k) builds.emplace_back(SavedBuildDomain{k, std::vector<int>(12, k)});
    manyMachines.buildDomains = builds;
    manyMachines.facilities = std::vector<std::optional<FacilityDomain>>(30);
    // Every empty list of a stream shares one array: the second reads no items of its own.
    SavedGameData emptyLists = savetest::playedRecord();
    emptyLists.completedTaskIds = std::vector<int>{};
    emptyLists.completedNewTaskIds = std::vector<int>{};
    SavedGameData secondListFull = emptyLists;
    secondListFull.completedNewTaskIds = std::vector<int>{5, 6};
    const std::vector<std::pair<std::string, SavedGameData>> records = {
        {"played", savetest::playedRecord()},      {"quirks", savetest::quirksRecord()}, {"rich", richRecord()},
        {"everything missing", everythingMissing}, {"many machines", manyMachines},      {"empty lists", emptyLists},
        {"the second list full", secondListFull},
    };
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> streams;
    for (const auto& [name, record] : records) streams.emplace_back(name, Nrbf::encode(record));
    streams.emplace_back("quirks.binary, .NET's own", readFile(savesDir() / "quirks.binary"));
    for (const auto& [before, kept] : records) {
        for (const auto& [name, stream] : streams) {
            SavedGameData into = kept;
            std::string error;
            const auto fresh = Nrbf::decode(stream);
            ASSERT_TRUE(fresh.ok()) << name;
            ASSERT_TRUE(Nrbf::decode(stream, into, error)) << name << " into " << before << ": " << error;
            EXPECT_EQ(into, *fresh.record) << name << " into " << before;
        }
        for (const auto& entry : std::filesystem::directory_iterator(savesDir() / "bad")) {
            if (entry.path().extension() != ".binary") continue;
            const auto bytes = readFile(entry.path());
            SavedGameData into = kept;
            std::string error;
            EXPECT_FALSE(Nrbf::decode(bytes, into, error)) << entry.path() << " into " << before;
            EXPECT_EQ(error, Nrbf::decode(bytes).error) << entry.path() << " into " << before;
        }
    }
}

// Writer and reader keep to one set of limits: whatever the writer says the
// reader will take, it takes, and whatever it says the reader refuses, the
// reader refuses. Records of every size the game could have fit (many records
// were once written and then refused by the reader's budget, so every start
// began a new player); only absurd ones do not.
SavedGameData withFacilities(std::size_t n, bool present = true) {
    SavedGameData d = savetest::playedRecord();
    std::vector<std::optional<FacilityDomain>> all(n);
    if (present)
        for (std::size_t k = 0; k < n; ++k) all[k] = FacilityDomain(static_cast<int>(k));
    d.facilities = std::move(all);
    return d;
}
SavedGameData withBuildings(std::size_t n, std::size_t machines) {
    SavedGameData d = savetest::playedRecord();
    std::vector<std::optional<SavedBuildDomain>> all;
    for (std::size_t k = 0; k < n; ++k)
        all.emplace_back(SavedBuildDomain{static_cast<int>(k), std::vector<int>(machines, 7)});
    d.buildDomains = std::move(all);
    return d;
}
SavedGameData withMoneyDigits(std::size_t n) {
    SavedGameData d = savetest::playedRecord();
    d.currency->money = std::string(n, '9');
    return d;
}

TEST(NrbfLimits, TheWriterRefusesExactlyTheRecordsTheReaderWould) {
    struct Case {
        const char* name;
        std::function<SavedGameData()> record;
        const char* writerSays;  // nullptr: written and read back
        const char* readerSays;
    } cases[] = {
        {"1,400 facilities", [] { return withFacilities(1400); }, nullptr, nullptr},
        {"3,000 buildings none built", [] { return withBuildings(3000, 0); }, nullptr, nullptr},
        {"3,000 buildings of six machines", [] { return withBuildings(3000, 6); }, nullptr, nullptr},
        {"200,000 facilities", [] { return withFacilities(200000); }, nullptr, nullptr},
        {"100,000 buildings none built", [] { return withBuildings(100000, 0); }, nullptr, nullptr},
        {"money of 4,096 digits", [] { return withMoneyDigits(Nrbf::kMaxTextBytes); }, nullptr, nullptr},
        {"money of 4,097 digits", [] { return withMoneyDigits(Nrbf::kMaxTextBytes + 1); },
         "money is a text of 4097 bytes, longer than the 4096", "money is a text of 4097 bytes"},
        {"a list of 4.2 million entries",
         [] {
             SavedGameData d = savetest::playedRecord();
             d.completedTaskIds = std::vector<int>(Nrbf::kMaxStreamBytes / 4, 1);
             return d;
         },
         "more than the 16777216 a save may hold", "larger than 16777216 bytes"},
        {"20,000 missing facilities", [] { return withFacilities(20000, false); }, "too many missing entries",
         "more data than its size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SavedGameData record = c.record();
        std::vector<std::uint8_t> bytes;
        const Nrbf::EncodeResult written = Nrbf::encode(record, bytes);
        const auto read = Nrbf::decode(bytes);
        ASSERT_EQ(written.ok(), read.ok()) << written.error << " / " << read.error;
        if (!c.writerSays) {
            EXPECT_EQ(*read.record, record);
            continue;
        }
        EXPECT_NE(written.error.find(c.writerSays), std::string::npos) << written.error;
        EXPECT_NE(read.error.find(c.readerSays), std::string::npos) << read.error;
    }
}

// At the edge of the budget, one missing entry more or less: the writer's
// verdict and the reader's are the same on both sides of it.
TEST(NrbfLimits, AtTheEdgeOfTheBudgetTheWriterAndTheReaderAgree) {
    auto verdicts = [](std::size_t missing) {
        std::vector<std::uint8_t> bytes;
        const bool written = Nrbf::encode(withFacilities(missing, false), bytes).ok();
        return std::pair(written, Nrbf::decode(bytes).ok());
    };
    std::size_t fits = 0, refused = 1 << 20;  // a run of 2^20 missing entries is refused
    ASSERT_TRUE(verdicts(fits).first);
    ASSERT_FALSE(verdicts(refused).first);
    while (refused - fits > 1) {
        const std::size_t mid = (fits + refused) / 2;
        (verdicts(mid).first ? fits : refused) = mid;
    }
    for (const std::size_t n : {fits - 1, fits, refused, refused + 1}) {
        const auto [written, read] = verdicts(n);
        EXPECT_EQ(written, n <= fits) << n;
        EXPECT_EQ(read, written) << n << " missing entries";
    }
}

}  // namespace
