// station save new OUT | dump FILE | from-json IN.json OUT: make, show and
// write save files. The JSON keeps the record's field order; a missing member
// or entry is null. dump shows the file exactly as decoded, before any merge.
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>

#include <nlohmann/json.hpp>

#include "Command.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/RegularFile.h"
#include "progress/GameDataDomain.h"
#include "progress/save/NrbfCodec.h"
#include "progress/save/SaveLoadManager.h"
#include "progress/save/SavedGameData.h"

namespace station {
namespace {

using Core::Utilities::SavedGameData;
using json = nlohmann::ordered_json;
namespace CU = Core::Utilities;

// --- record -> JSON ---------------------------------------------------------------

template <class T, class F>
json opt(const std::optional<T>& v, F f) {
    return v ? f(*v) : json(nullptr);
}
json ints(const std::vector<int>& v) { return json(v); }
template <class T, class F>
json arr(const CU::SavedArray<T>& a, F f) {
    if (!a) return nullptr;
    json out = json::array();
    for (const auto& e : *a) out.push_back(opt(e, f));
    return out;
}
json task(const CU::TaskDomain& t) { return {{"id", t.id}, {"value", t.value}}; }

json toJson(const SavedGameData& d) {
    json j;
    j["buildDomains"] = arr(d.buildDomains, [](const CU::SavedBuildDomain& b) {
        return json{{"id", b.id}, {"childrenlevels", opt(b.childrenlevels, ints)}};
    });
    j["facilities"] = arr(d.facilities, [](const CU::FacilityDomain& f) {
        return json{
            {"id", f.id}, {"level_1", f.level_1}, {"level_2", f.level_2}, {"level_3", f.level_3}, {"isLock", f.isLock}};
    });
    j["completedTaskIds"] = opt(d.completedTaskIds, ints);
    j["tasks"] = arr(d.tasks, task);
    j["currency"] = opt(d.currency, [](const CU::SavedCurrencyDomain& c) {
        return json{{"money", c.money ? json(*c.money) : json(nullptr)}, {"diamond", c.diamond}};
    });
    j["propaganda"] = opt(d.propaganda, [](const CU::PropagandaDomain& p) {
        return json{{"id", p.id}, {"timeLeft", p.timeLeft}};
    });
    j["doubleEarn"] = opt(d.doubleEarn, [](const CU::DoubleEarnDomain& e) {
        return json{{"time", e.time}, {"count", e.count}};
    });
    j["offLineSecond"] = d.offLineSecond;
    j["guideStepId"] = d.guideStepId;
    j["timeLimited"] = opt(d.timeLimited, [](const CU::TimeLimitedDomain& t) {
        return json{{"id", t.id}, {"value", t.value}, {"timeLeft", t.timeLeft}};
    });
    j["completedNewTaskIds"] = opt(d.completedNewTaskIds, ints);
    j["newTask"] = opt(d.newTask, task);
    j["legendaries"] = arr(d.legendaries, [](const CU::LegendaryDomain& l) {
        return json{{"id", l.id}, {"lv", l.lv}};
    });
    return j;
}

// --- JSON -> record (every key required; null where the record allows it) ---------

struct BadJson : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const json& member(const json& o, const char* key, const std::string& where) {
    if (!o.is_object()) throw BadJson(where + " is not an object");
    auto it = o.find(key);
    if (it == o.end()) throw BadJson(where + "." + key + " is missing");
    return *it;
}
std::int64_t integer(const json& o, const char* key, const std::string& where, std::int64_t lo, std::int64_t hi) {
    const json& v = member(o, key, where);
    if (!v.is_number_integer()) throw BadJson(where + "." + key + " is not an integer");
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi))
        throw BadJson(where + "." + key + " is out of range");
    const auto x = v.get<std::int64_t>();
    if (x < lo || x > hi) throw BadJson(where + "." + key + " is out of range");
    return x;
}
int i32(const json& o, const char* key, const std::string& where) {
    return static_cast<int>(integer(o, key, where, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
float f32(const json& o, const char* key, const std::string& where) {
    const json& v = member(o, key, where);
    if (!v.is_number()) throw BadJson(where + "." + key + " is not a number");
    return v.get<float>();
}
template <class T, class F>
std::optional<T> optional(const json& v, const std::string& where, F f) {
    if (v.is_null()) return std::nullopt;
    return f(v, where);
}
std::vector<int> intList(const json& v, const std::string& where) {
    if (!v.is_array()) throw BadJson(where + " is not an array");
    std::vector<int> out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const json& e = v[i];
        if (!e.is_number_integer() || e.get<std::int64_t>() < std::numeric_limits<int>::min() ||
            e.get<std::int64_t>() > std::numeric_limits<int>::max())
            throw BadJson(where + "[" + std::to_string(i) + "] is not a 32-bit integer");
        out.push_back(e.get<int>());
    }
    return out;
}
template <class T, class F>
CU::SavedArray<T> array(const json& v, const std::string& where, F f) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_array()) throw BadJson(where + " is not an array");
    std::vector<std::optional<T>> out;
    for (std::size_t i = 0; i < v.size(); ++i)
        out.push_back(optional<T>(v[i], where + "[" + std::to_string(i) + "]", f));
    return out;
}
CU::TaskDomain taskFrom(const json& o, const std::string& w) {
    CU::TaskDomain t(i32(o, "id", w));
    t.value = i32(o, "value", w);
    return t;
}

SavedGameData fromJson(const json& j) {
    const std::string r = "record";
    SavedGameData d;
    d.buildDomains = array<CU::SavedBuildDomain>(
        member(j, "buildDomains", r), r + ".buildDomains", [](const json& o, const std::string& w) {
            return CU::SavedBuildDomain{i32(o, "id", w), optional<std::vector<int>>(member(o, "childrenlevels", w),
                                                                                    w + ".childrenlevels", intList)};
        });
    d.facilities = array<CU::FacilityDomain>(member(j, "facilities", r), r + ".facilities",
                                             [](const json& o, const std::string& w) {
                                                 CU::FacilityDomain f(i32(o, "id", w));
                                                 f.level_1 = i32(o, "level_1", w);
                                                 f.level_2 = i32(o, "level_2", w);
                                                 f.level_3 = i32(o, "level_3", w);
                                                 const json& lock = member(o, "isLock", w);
                                                 if (!lock.is_boolean()) throw BadJson(w + ".isLock is not a boolean");
                                                 f.isLock = lock.get<bool>();
                                                 return f;
                                             });
    d.completedTaskIds = optional<std::vector<int>>(member(j, "completedTaskIds", r), r + ".completedTaskIds", intList);
    d.tasks = array<CU::TaskDomain>(member(j, "tasks", r), r + ".tasks", taskFrom);
    d.currency = optional<CU::SavedCurrencyDomain>(member(j, "currency", r), r + ".currency",
                                                   [](const json& o, const std::string& w) {
                                                       CU::SavedCurrencyDomain c;
                                                       const json& m = member(o, "money", w);
                                                       if (!m.is_null() && !m.is_string())
                                                           throw BadJson(w + ".money is not a text");
                                                       if (m.is_string()) c.money = m.get<std::string>();
                                                       c.diamond = i32(o, "diamond", w);
                                                       return c;
                                                   });
    d.propaganda = optional<CU::PropagandaDomain>(
        member(j, "propaganda", r), r + ".propaganda", [](const json& o, const std::string& w) {
            return CU::PropagandaDomain{i32(o, "id", w), f32(o, "timeLeft", w)};
        });
    d.doubleEarn = optional<CU::DoubleEarnDomain>(
        member(j, "doubleEarn", r), r + ".doubleEarn", [](const json& o, const std::string& w) {
            return CU::DoubleEarnDomain{f32(o, "time", w), i32(o, "count", w)};
        });
    d.offLineSecond = integer(j, "offLineSecond", r, std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::int64_t>::max());
    d.guideStepId = i32(j, "guideStepId", r);
    d.timeLimited = optional<CU::TimeLimitedDomain>(
        member(j, "timeLimited", r), r + ".timeLimited", [](const json& o, const std::string& w) {
            return CU::TimeLimitedDomain{i32(o, "id", w), i32(o, "value", w), f32(o, "timeLeft", w)};
        });
    d.completedNewTaskIds =
        optional<std::vector<int>>(member(j, "completedNewTaskIds", r), r + ".completedNewTaskIds", intList);
    d.newTask = optional<CU::TaskDomain>(member(j, "newTask", r), r + ".newTask", taskFrom);
    d.legendaries = array<CU::LegendaryDomain>(
        member(j, "legendaries", r), r + ".legendaries",
        [](const json& o, const std::string& w) { return CU::LegendaryDomain(i32(o, "id", w), i32(o, "lv", w)); });
    return d;
}

// --- the command -------------------------------------------------------------------

int write(const SavedGameData& d, const std::string& out) {
    std::string why;
    if (!Core::Utilities::SaveLoadManager::SaveToPath(d, out, &why)) {
        std::cerr << "station save: cannot write " << out << ": " << why << "\n";
        return 1;
    }
    return 0;
}

int runSave(const Args& argsIn) {
    Args args = argsIn;
    CommonOptions common;
    if (!takeCommonOptions(args, common, "save")) return 2;
    if (args.empty()) return usageError("save", "expected new, dump or from-json");
    const std::string sub = args[0];
    if (sub == "new") {
        if (args.size() != 2) return usageError("save", "save new takes one OUT file");
        engine::Engine engine(toolEngineSettings(common));
        return write(SavedGameData::from(Core::Utilities::GameDataDomain::NewPlayer()), args[1]);
    }
    if (sub == "dump") {
        if (args.size() != 2) return usageError("save", "save dump takes one FILE");
        // The kind of file first, then at most what a save can hold: a folder
        // or /dev/zero is refused before anything is read.
        const auto file = platform::RegularFile::read(args[1], Core::Utilities::SaveLoadManager::kMaxFileBytes);
        if (!file.read()) {
            std::cerr << "station save: cannot read " << args[1] << ": " << file.error << "\n";
            return 1;
        }
        const auto result = Core::Utilities::Nrbf::decode(file.bytes);
        if (!result.ok()) {
            std::cerr << "station save: " << args[1] << " is not a readable save: " << result.error << "\n";
            return 1;
        }
        std::cout << toJson(*result.record).dump(2) << "\n";
        return 0;
    }
    if (sub == "from-json") {
        if (args.size() != 3) return usageError("save", "save from-json takes IN.json and OUT");
        std::ifstream in(args[1]);
        if (!in) {
            std::cerr << "station save: cannot read " << args[1] << "\n";
            return 1;
        }
        SavedGameData d;
        try {
            d = fromJson(json::parse(in));
        } catch (const json::exception& e) {
            std::cerr << "station save: " << args[1] << " is not valid JSON: " << e.what() << "\n";
            return 1;
        } catch (const BadJson& e) {
            std::cerr << "station save: " << args[1] << ": " << e.what() << "\n";
            return 1;
        }
        return write(d, args[2]);
    }
    return usageError("save", "unknown subcommand \"" + sub + "\"");
}

const Command kSave{"save", "new OUT | dump FILE | from-json IN.json OUT [--data DIR] [--assets DIR]",
                    "writes a new player's save, shows a save as JSON, or writes a save from such JSON", &runSave};

}  // namespace
}  // namespace station
