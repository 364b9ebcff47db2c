// The save decoder on any bytes: it refuses or decodes, never crashes, never
// allocates past its budget, answers as its reader of any order alone; what it
// decodes writes back to a stream that the writer says the reader takes
// exactly when it does, which then decodes to the same record; decoding into
// a record kept from the inputs before gives the same answer; and it merges
// over a new player within the rules.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "content/GameConfig.h"
#include "engine/Log.h"
#include "progress/GameDataDomain.h"
#include "progress/save/NrbfCodec.h"
#include "progress/save/SavedGameData.h"

namespace {

using namespace Core::Utilities;

PassengerOrvellan::GameConfig smallConfig() {
    PassengerOrvellan::GameConfig c;
    for (int id = 0; id < 4; ++id) c.BuidingConfig.emplace_back().id = id;
    for (int id = 0; id < 5; ++id) {
        auto& f = c.FacilityConfig.emplace_back();
        f.id = id;
        f.children.push_back({1, "", "", 1, -1, 0.0f});
    }
    for (int id = 1; id <= 5; ++id) c.TaskConfig.emplace_back().id = id;
    for (int id = 1; id <= 4; ++id) c.NewTaskConfig.emplace_back().id = id;
    for (int id = 1; id <= 2; ++id) {
        auto& l = c.LegendaryConfig.emplace_back();
        l.id = id;
        l.maxLv = 10;
    }
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::setEcho(false), true);
    static const PassengerOrvellan::GameConfig config = smallConfig();
    (void)quiet;
    const auto result = Nrbf::decode(std::span(data, size));
    // The one-pass reading of our own order answers as the reader of any order.
    const auto any = Nrbf::decodeAnyOrder(std::span(data, size));
    if (result.ok() != any.ok() || result.error != any.error) std::abort();
    if (result.ok() && !(Nrbf::encode(*result.record) == Nrbf::encode(*any.record))) std::abort();
    // Decoded into the record the inputs before left, whole or half read (as
    // the save checks the file in place), it answers the same.
    static SavedGameData kept;
    std::string keptError;
    const bool keptOk = Nrbf::decode(std::span(data, size), kept, keptError);
    if (keptOk != result.ok() || (!keptOk && keptError != result.error)) std::abort();
    if (keptOk && !(Nrbf::encode(kept) == Nrbf::encode(*result.record))) std::abort();
    if (!result.ok()) {
        if (result.error.empty()) std::abort();  // every refusal says why
        return 0;
    }
    std::vector<std::uint8_t> written;
    const bool writable = Nrbf::encode(*result.record, written).ok();
    const auto again = Nrbf::decode(written);
    if (again.ok() != writable) std::abort();  // writer and reader keep to one set of limits
    if (again.ok() && !(Nrbf::encode(*again.record) == written)) std::abort();
    GameDataDomain d = GameDataDomain::NewPlayer(config);
    d.copyData(*result.record, config);
    for (const auto& f : d.facilities)
        if (f.level_2 > FacilityDomain::LevelCap(f.id, 1) || f.level_3 > FacilityDomain::LevelCap(f.id, 2))
            std::abort();
    return 0;
}
