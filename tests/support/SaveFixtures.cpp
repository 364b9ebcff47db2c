/*
 * Builds save records in memory and handles the files and folders they are compared with or
 * written to. One record looks like ordinary play, the other gathers edge values and gaps. Both
 * are written out field by field because they must equal the stored fixtures, so a change to a
 * value here needs the matching file changed too.
 */
#include "support/SaveFixtures.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace savetest {

using namespace Core::Utilities;
using PassengerOrvellan::GameConfig;

// Only the id is set; the other fields keep the defaults of the type.
template <class T>
T withId(int id) {
    T t;
    t.id = id;
    return t;
}

GameConfig smallConfig(int facilities) {
    using namespace PassengerOrvellan;
    GameConfig c;
    for (int id = 0; id < 4; ++id) c.BuidingConfig.push_back(withId<BuildData>(id));
    for (int id = 0; id < facilities; ++id) c.FacilityConfig.push_back(withId<FacilityData>(id));
    for (int id = 1; id <= 5; ++id) c.TaskConfig.push_back(withId<TaskData>(id));
    for (int id = 1; id <= 4; ++id) c.NewTaskConfig.push_back(withId<TaskData>(id));
    for (int id = 1; id <= 2; ++id) {
        c.LegendaryConfig.push_back(withId<LegendaryData>(id));
        // Both legendaries get a top level, which playedRecord stays below with its levels 3 and
        // 0.
        c.LegendaryConfig.back().maxLv = 10;
    }
    return c;
}

namespace {
FacilityDomain facility(int id, int l1, int l2, int l3, bool locked) {
    FacilityDomain f(id);
    f.level_1 = l1;
    f.level_2 = l2;
    f.level_3 = l3;
    f.isLock = locked;
    return f;
}
TaskDomain task(int id, int value) {
    TaskDomain t(id);
    t.value = value;
    return t;
}
}  // namespace

SavedGameData playedRecord() {
    SavedGameData d;
    d.buildDomains = std::vector<std::optional<SavedBuildDomain>>{SavedBuildDomain{0, std::vector<int>{3, 2, 2, 1, 1}},
                                                                  SavedBuildDomain{1, std::vector<int>{1}},
                                                                  SavedBuildDomain{2, std::vector<int>{}}};
    // Two open facilities and two locked ones with zero levels. The default smallConfig has five,
    // so facility 4 has no entry in this record.
    d.facilities = std::vector<std::optional<FacilityDomain>>{facility(0, 5, 3, 2, false), facility(1, 1, 1, 1, false),
                                                              facility(2, 0, 0, 0, true), facility(3, 0, 0, 0, true)};
    d.completedTaskIds = std::vector<int>{1, 2};
    d.tasks = std::vector<std::optional<TaskDomain>>{task(3, 0), task(4, 17), task(5, 0)};
    // The amount is text of 33 digits, far beyond what a 64-bit integer holds.
    d.currency = SavedCurrencyDomain{"123456789012345678901234567890123", 7};
    d.propaganda = PropagandaDomain{2, 35.5f};
    d.doubleEarn = DoubleEarnDomain{120.25f, 4};
    d.offLineSecond = 1700000000;
    d.guideStepId = 12;
    d.timeLimited = TimeLimitedDomain{3, 5, -1.5f};
    d.completedNewTaskIds = std::vector<int>{1};
    d.newTask = task(2, 40);
    d.legendaries = std::vector<std::optional<LegendaryDomain>>{LegendaryDomain(1, 3), LegendaryDomain(2, 0)};
    return d;
}

// Fields not assigned here, such as propaganda and newTask, stay as a new record has them.
SavedGameData quirksRecord() {
    SavedGameData d;
    d.buildDomains = std::vector<std::optional<SavedBuildDomain>>{
        SavedBuildDomain{7, std::nullopt}, std::nullopt, std::nullopt, SavedBuildDomain{8, std::vector<int>{4, 4}}};
    // One entry among 300, with 150 empty places before it and 149 after. Its id is 20, so place
    // and id differ.
    std::vector<std::optional<FacilityDomain>> facilities(300);
    facilities[150] = facility(20, 10, 10, 10, false);
    d.facilities = facilities;
    d.completedTaskIds = std::vector<int>{9, 8, 7};
    // Here 300 empty places come in one run, more than a single byte can count.
    std::vector<std::optional<TaskDomain>> tasks(301);
    tasks[300] = task(99, -1);
    d.tasks = tasks;
    d.currency = SavedCurrencyDomain{"-5", std::numeric_limits<int>::max()};
    // Negative zero compares equal to zero, so only a look at the sign bit shows whether it was
    // kept.
    d.doubleEarn = DoubleEarnDomain{-0.0f, 0};
    d.offLineSecond = std::numeric_limits<std::int64_t>::min();
    d.guideStepId = -2;
    d.timeLimited = TimeLimitedDomain{};
    d.completedNewTaskIds = std::vector<int>{9, 8, 7};
    d.legendaries = std::vector<std::optional<LegendaryDomain>>{std::nullopt};
    return d;
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file throws, while an empty one gives an empty vector.
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Also catches a failed open, since writing to a failed stream leaves it failed.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::filesystem::path savesDir() { return std::filesystem::path(STATION_TEST_DATA) / "saves"; }

TempFolder::TempFolder() {
    // The process id keeps parallel test programs apart, and the counter keeps folders within one
    // program apart.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("station-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // With an error code the removal reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace savetest
