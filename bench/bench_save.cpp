// The save stream and file: encode and decode of a full record in memory
// (target: at most 1.5 us each; allocs_per_op counts every allocation, GMP's
// too), and a save to disk with its flushes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "AllocationCounter.h"
#include "engine/Log.h"
#include "progress/save/NrbfCodec.h"
#include "progress/save/SaveLoadManager.h"

namespace {

using namespace Core::Utilities;

// A record as full as the game gets: every facility and building, long lists.
SavedGameData fullRecord() {
    GameDataDomain d;
    for (int id = 0; id < 3; ++id) {
        BuildDomain b(id);
        b.childrenlevels = {100, 100, 100, 100, 100, 100};
        d.buildDomains.push_back(b);
    }
    for (int id = 0; id < 21; ++id) {
        FacilityDomain f(id);
        f.UnLock();
        f.level_1 = 200;
        f.level_2 = 10;
        f.level_3 = 10;
        d.facilities.push_back(f);
    }
    // Tasks 1 to 120 are done and 121 to 123 are active, so no id is in both lists; the new tasks
    // below follow the same pattern with 1 to 40 and 41.
    for (int id = 1; id <= 120; ++id) d.completedTaskIds.push_back(id);
    d.tasks = {TaskDomain(121), TaskDomain(122), TaskDomain(123)};
    // Fifty digits, far beyond 64 bits, so the amount costs what a late game's does.
    d.currency = {PassengerOrvellan::BigInteger::Parse("98765432109876543210987654321098765432109876543210"), 99999};
    d.propaganda = {3, 120.0f};
    d.doubleEarn = {3600.0f, 12};
    d.offLineSecond = 1700000000;
    d.guideStepId = -1;
    d.timeLimited = {5, 30, 200.0f};
    for (int id = 1; id <= 40; ++id) d.completedNewTaskIds.push_back(id);
    d.newTask = TaskDomain(41);
    for (int id = 1; id <= 12; ++id) d.legendaries.emplace_back(id, 5);
    // The conversion to the saved form happens here, outside the loops that use the record, so
    // their times leave it out.
    return SavedGameData::from(d);
}

void BM_Encode(benchmark::State& state) {
    const SavedGameData record = fullRecord();
    std::vector<std::uint8_t> out;
    // Reserved before the counting starts and kept across iterations, so growing the buffer up to
    // 8192 bytes is not charged to the encoder.
    out.reserve(8192);
    const auto counted = bench::countAllocations(state);
    for (auto _ : state) {
        Nrbf::encode(record, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_Encode);

void BM_Decode(benchmark::State& state) {
    const auto bytes = Nrbf::encode(fullRecord());
    const auto counted = bench::countAllocations(state);
    for (auto _ : state) {
        // A fresh result each time: building the record with its lists and destroying it again are
        // both part of the time and the count.
        auto result = Nrbf::decode(bytes);
        benchmark::DoNotOptimize(result.record);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_Decode);

void BM_SaveToDisk(benchmark::State& state) {
    engine::Log::setEcho(false);
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("station-bench-save-" + std::to_string(::getpid()));
    const std::string path = (dir / "InGameData.settings.binary").string();
    const SavedGameData record = fullRecord();
    // Each iteration saves to the same path, so from the second on a successful save meets the
    // file of the one before.
    for (auto _ : state) benchmark::DoNotOptimize(SaveLoadManager::SaveToPath(record, path));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveToDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
