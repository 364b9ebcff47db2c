// station econ [--save FILE] [--json] [--data DIR] [--assets DIR]: every
// economy figure of one player's station, so a number can be checked by hand.
//
// The record is the save FILE decoded and merged over a new player, as the
// game loads it; without --save, the save in the data folder (--data, or its
// backup when the save does not decode), and a new player when there is none.
// The key-value store (the purchases that double income or raise the offline
// cap) is a copy of the data folder's; without --data a fresh, empty one.
// Nothing is written: the game runs on a scratch folder, and the player's
// file, folder and store are only read.
//
// Amounts are printed in full decimal with the display text beside them.
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Command.h"
#include "SaveFile.h"
#include "content/GameConfigManager.h"
#include "economy/Config.h"
#include "economy/Global.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "progress/GameDataDomain.h"
#include "progress/GameDataManager.h"
#include "progress/SettingKeys.h"
#include "progress/save/SaveLoadManager.h"

namespace station {
namespace {

using namespace PassengerOrvellan;
using json = nlohmann::ordered_json;

constexpr std::string_view kName = "econ";
// One hour in seconds, the absence for which the report works out a sample of offline money.
constexpr std::int64_t kOfflineSample = 3600;

// --- text helpers -------------------------------------------------------------------

std::string num(float v) {
    char buf[32];
    // Gives the shortest text that reads back as the same float, so 0.1f prints as 0.1 and not as
    // 0.10000000149.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string money(const BigInteger& v) {
    std::string full = v.ToString();
    std::string shown = Global::serializeNumber(v);
    // An amount whose display text equals its digits is printed once, without the brackets.
    return shown == full ? full : full + " (" + shown + ")";
}

// A table of text cells: the first column left-aligned, the others right-aligned.
class Table {
public:
    // The header is stored as row 0, so it takes part in the column widths; print() puts the rule
    // under that row.
    explicit Table(std::vector<std::string> header) { rows_.push_back(std::move(header)); }
    void add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }
    void print(std::ostream& out, const std::string& indent = "  ") const {
        std::vector<std::size_t> width;
        for (const auto& r : rows_)
            for (std::size_t c = 0; c < r.size(); ++c) {
                // Widths grow as cells are met, so rows may differ in length.
                if (width.size() <= c) width.push_back(0);
                width[c] = std::max(width[c], displayWidth(r[c]));
            }
        for (std::size_t k = 0; k < rows_.size(); ++k) {
            const auto& r = rows_[k];
            std::string line = indent;
            for (std::size_t c = 0; c < r.size(); ++c) {
                // Padding is made by hand because std::setw would count the bytes of a UTF-8 cell
                // and push the columns out of line.
                std::string pad(width[c] - displayWidth(r[c]), ' ');
                if (c > 0) line += "  ";
                line += c == 0 ? r[c] + pad : pad + r[c];
            }
            while (!line.empty() && line.back() == ' ') line.pop_back();
            out << line << "\n";
            if (k == 0) {
                std::size_t total = 0;
                // The rule spans all columns and the two spaces between them: widths 5, 4 and 8
                // make 5 + 6 + 10 = 21.
                for (std::size_t c = 0; c < width.size(); ++c) total += width[c] + (c > 0 ? 2 : 0);
                out << indent << std::string(total, '-') << "\n";
            }
        }
    }

private:
    // Columns count characters, not bytes.
    static std::size_t displayWidth(const std::string& s) {
        // In UTF-8 every byte of a character after its first has the form 10xxxxxx, so counting
        // the other bytes counts characters: "é" is two bytes and counts as 1.
        std::size_t n = 0;
        for (unsigned char ch : s)
            if ((ch & 0xC0) != 0x80) ++n;
        return n;
    }
    std::vector<std::vector<std::string>> rows_;
};

// --- loading --------------------------------------------------------------------------

std::filesystem::path freshFolder() {
    // The process id keeps two runs at the same time apart. Ids are reused, so a folder left by an
    // earlier process is emptied first.
    auto dir = std::filesystem::temp_directory_path() / ("station-econ-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// --- the report ------------------------------------------------------------------------------

json facilityRow(const GameDataManager& m, const Core::Utilities::FacilityDomain& f) {
    // The levels come from f, but the formulas below are handed just the id and work from the
    // game's current state, so f has to belong to the record loaded there.
    int id = f.id;
    json j;
    j["id"] = id;
    j["station"] = Global::isStation(id);
    j["locked"] = f.isLock;
    j["level_1"] = f.level_1;
    j["level_2"] = f.level_2;
    j["level_3"] = f.level_3;
    j["stage"] = m.GetFacilityCurrentChildIdById(id).id;
    // The row for facility 0 therefore lacks the cost and rate keys; printText skips that id
    // before it reads them.
    if (id == 0) return j;  // the park has its own section
    // Big integers are stored as decimal strings, since a JSON number read as a double would lose
    // digits past about 16; big() parses them back.
    j["levelUpCost"] = Global::FacilityLvUpCost(id).ToString();
    j["seatUpCost"] = Global::FacilitySeatUpCost(id).ToString();
    j["queueUpCost"] = Global::FacilityQueueUpCost(id).ToString();
    j["price"] = Global::FacilityPrice(id).ToString();
    j["seats"] = Global::FacilitySeat(id);
    j["interval"] = Global::FacilityInterval(id);
    j["queue"] = Global::FacilityQueueNum(id);
    j["seatsPerS"] = Global::FacilitySeatPerS(id);
    j["earnPerS"] = Global::FacilityEarnPerS(id).ToString();
    return j;
}

// Collects each figure once into one JSON value that serves both outputs: --json dumps it and
// printText lays it out, so the two cannot disagree. The JSON type keeps insertion order, which
// makes the order of the assignments here the order of the dump. The record and the store must be
// in place before the call.
json report(const std::string& source) {
    auto& m = GameDataManager::instance();
    const auto& d = m.Domain();
    json j;
    j["record"] = source;
    j["money"] = m.GetMoney().ToString();
    j["diamonds"] = m.GetDiamond();
    // Both purchases are read from the key-value store, not from the save, so they depend on the
    // copy runEcon makes from the data folder.
    j["superGate"] = SettingKeys::PURCHASE_SUPER_GATE.get() == 1;
    j["professionalManager"] = SettingKeys::PURCHASE_MANAGER.get() == 1;

    // A record without facility 0 reports its three levels as 0.
    const auto* park = m.GetFacilityById(0);
    json p;
    p["level_1"] = park ? park->level_1 : 0;
    p["level_2"] = park ? park->level_2 : 0;
    p["level_3"] = park ? park->level_3 : 0;
    p["spaces"] = Global::ParkCout();
    p["carsPerMinute"] = Global::CarPerMinute();
    p["passengersPerMinute"] = Global::PersonPerMinute();
    // These two are the flows at this moment, printed as "now" beside the figures the levels give.
    p["realCarsPerMinute"] = m.GetRealCarFlow();
    p["realPassengersPerMinute"] = m.GetRealPersonFlow();
    p["spacesUpCost"] = Global::ParkCountUpCost().ToString();
    p["carsUpCost"] = Global::ParkCarUpCost().ToString();
    p["passengersUpCost"] = Global::ParkPersonUpCost().ToString();
    j["park"] = p;

    json facilities = json::array();
    for (const auto& f : d.facilities) facilities.push_back(facilityRow(m, f));
    j["facilities"] = facilities;

    json buildings = json::array();
    for (const auto& b : d.buildDomains) {
        json bj;
        bj["id"] = b.id;
        bj["price"] = Global::BuildingPrice(b.id).ToString();
        bj["servicePerMinute"] = m.GetBuildingTotalService(b.id);
        json machines = json::array();
        // k is the machine's index within its building and lv its level: the upgrade cost needs
        // building and index, while speed and queue follow from the level alone.
        for (std::size_t k = 0; k < b.childrenlevels.size(); ++k) {
            int lv = b.childrenlevels[k];
            machines.push_back({{"index", k},
                                {"level", lv},
                                {"levelUpCost", Global::BuildingLvUpCost(b.id, static_cast<int>(k)).ToString()},
                                {"servicePerMinute", Global::BuildingServiceSpeed(lv)},
                                {"queue", Global::BuildingQueueNum(lv)}});
        }
        // A building without machines keeps an empty array here, which printText shows as "none".
        bj["machines"] = machines;
        buildings.push_back(bj);
    }
    j["buildings"] = buildings;

    json t;
    t["facilityEarnPerS"] = m.GetFacilityEarnTotalPerS().ToString();
    t["totalEarnPerS"] = m.GetTotalEarnTotalPerS().ToString();
    t["seatsPerS"] = m.GetFacilitySeatTotalPerS();
    // The length of the sample is stored beside its result, so the text output can name it.
    t["offlineSeconds"] = kOfflineSample;
    t["offlineMoney"] = Global::GetOfflineMoney(kOfflineSample).ToString();
    j["totals"] = t;
    return j;
}

BigInteger big(const json& v) { return BigInteger::Parse(v.get<std::string>()); }
// The JSON holds the float widened to a double; reading it back as a float restores the value, so
// num() finds the short text again.
std::string fl(const json& v) { return num(v.get<float>()); }
std::string in(const json& v) { return std::to_string(v.get<long long>()); }

// Reads back the keys report() wrote. The value is const, so looking up a missing key is undefined
// behaviour rather than an empty result: a key renamed or dropped there has to change here too.
void printText(const json& j, std::ostream& out) {
    out << "Record: " << j["record"].get<std::string>() << "\n";
    out << "Money: " << money(big(j["money"])) << "    Diamonds: " << j["diamonds"].get<int>()
        << "    Super gate: " << (j["superGate"].get<bool>() ? "owned (income x2)" : "no")
        << "    Professional manager: " << (j["professionalManager"].get<bool>() ? "owned" : "no") << "\n\n";

    const auto& p = j["park"];
    out << "Park (facility 0)\n";
    Table park({"track", "level", "value", "next level costs"});
    park.add({"parking rows (spaces)", in(p["level_1"]), in(p["spaces"]), money(big(p["spacesUpCost"]))});
    park.add({"cars per minute", in(p["level_2"]), fl(p["carsPerMinute"]) + " (now " + fl(p["realCarsPerMinute"]) + ")",
              money(big(p["carsUpCost"]))});
    park.add({"passengers per minute", in(p["level_3"]),
              fl(p["passengersPerMinute"]) + " (now " + fl(p["realPassengersPerMinute"]) + ")",
              money(big(p["passengersUpCost"]))});
    park.print(out);

    out << "\nFacilities (costs are of the next level; interval in seconds; per second figures)\n";
    Table fac({"id", "kind", "locked", "L1", "L2", "L3", "stage", "L1 cost", "L2 cost", "L3 cost", "price", "seats",
               "interval", "queue", "seats/s", "earn/s"});
    for (const auto& f : j["facilities"]) {
        if (f["id"].get<int>() == 0) continue;
        // A level cost of -1 is no amount and is printed as "max".
        BigInteger l1 = big(f["levelUpCost"]);
        fac.add({in(f["id"]), f["station"].get<bool>() ? "station" : "counter", f["locked"].get<bool>() ? "yes" : "no",
                 in(f["level_1"]), in(f["level_2"]), in(f["level_3"]), in(f["stage"]),
                 l1 == BigInteger(-1) ? "max" : money(l1), money(big(f["seatUpCost"])), money(big(f["queueUpCost"])),
                 money(big(f["price"])), in(f["seats"]), fl(f["interval"]), in(f["queue"]), fl(f["seatsPerS"]),
                 money(big(f["earnPerS"]))});
    }
    fac.print(out);

    out << "\nBuildings (price per passenger at any machine; service in passengers per minute)\n";
    Table bld({"building", "machine", "level", "next level costs", "service", "queue", "price"});
    for (const auto& b : j["buildings"]) {
        const auto& machines = b["machines"];
        // One row still shows the building's price; the continue also skips the "all" row, which
        // would have nothing to sum up.
        if (machines.empty()) {
            bld.add({in(b["id"]), "none", "", "", "", "", money(big(b["price"]))});
            continue;
        }
        for (const auto& mc : machines)
            bld.add({in(b["id"]), in(mc["index"]), in(mc["level"]), money(big(mc["levelUpCost"])),
                     fl(mc["servicePerMinute"]), in(mc["queue"]), money(big(b["price"]))});
        // The building's own total service closes its machines' rows.
        bld.add({in(b["id"]), "all", "", "", fl(b["servicePerMinute"]), "", ""});
    }
    bld.print(out);

    const auto& t = j["totals"];
    out << "\nTotals\n";
    Table tot({"figure", "value"});
    tot.add({"facilities, money per second", money(big(t["facilityEarnPerS"]))});
    tot.add({"station, money per second", money(big(t["totalEarnPerS"]))});
    tot.add({"facility seats per second", fl(t["seatsPerS"])});
    tot.add({"offline money for " + in(t["offlineSeconds"]) + " s", money(big(t["offlineMoney"]))});
    tot.print(out);
}

// Settles the arguments and the save file first, then starts the game on a scratch folder, fills
// store and record, and prints the report. Cleaning up comes after the try block, so it happens
// whether or not the game threw.
int runEcon(const Args& argsIn) {
    Args args = argsIn;
    CommonOptions common;
    if (!takeCommonOptions(args, common, kName)) return 2;
    bool error = false;
    std::string savePath;
    // hasSave is kept apart from the path because it also decides below whether the data folder's
    // save is looked at.
    bool hasSave = takeOption(args, "--save", savePath, error);
    if (error) return usageError(kName, "--save needs a FILE");
    bool asJson = takeFlag(args, "--json");
    // Whatever the option helpers left over is unknown, so this test has to follow the last of
    // them.
    if (!args.empty()) return usageError(kName, "unexpected argument \"" + args.front() + "\"");

    // Stays empty when no save is found, which leaves the game's own fresh state to be reported.
    std::optional<Core::Utilities::SavedGameData> loaded;
    std::string source = "new player";
    if (hasSave) {
        source = savePath;
        std::string problem;
        // The file is read before the scratch folder exists, so this early return leaves nothing
        // to clean up.
        loaded = readSaveFile(savePath, problem);
        if (!loaded) {
            std::cerr << "station econ: " << problem << "\n";
            return 1;
        }
    }

    const std::filesystem::path scratch = freshFolder();
    engine::EngineSettings settings;
    settings.assetsRoot = common.assetsRoot;
    // The game takes the scratch folder for its data folder, so what it may write lands there and
    // not in the player's.
    settings.device.persistentDataPath = scratch.string();
    // SQLite's name for a database held in memory, which is gone when it is closed.
    settings.storePath = ":memory:";
    int rc = 0;
    engine::Log::setEcho(false);
    // Declared outside the try so that the collected lines outlive the engine and can be printed
    // after a failure too.
    engine::Log::Capture log;
    try {
        // The engine ends with the try block, before the scratch folder it works on is removed.
        engine::Engine engine(settings);
        if (!common.dataFolder.empty()) {
            const auto store = std::filesystem::path(common.dataFolder) / "prefs.sqlite";
            // The store is copied with --save as well: given both options, the figures join the
            // file's record with the folder's purchases. It has to happen before report() reads
            // them.
            if (std::filesystem::exists(store)) engine::KeyValueStore::current().copyFrom(store.string());
            // A save named with --save wins over the one in the data folder.
            if (!hasSave) {
                source = "data folder " + common.dataFolder;
                const auto save =
                    std::filesystem::path(common.dataFolder) / "MyData" / GameDataManager::_saveFolderName /
                    Core::Utilities::SaveLoadManager::DetermineSaveFileName(GameDataManager::_saveFileName);
                loaded = Core::Utilities::SaveLoadManager::ReadFromPath(save.string());
            }
        }
        auto& m = GameDataManager::instance();
        // Without a record the manager keeps the state it made for itself on the empty scratch
        // folder.
        if (loaded) {
            // Merged over a new player as the game merges it.
            const auto& config = GameConfigManager::instance().Config();
            // The new player has to come first: copyData lays the record over it, and the other
            // way round the record would be lost.
            m.Domain() = Core::Utilities::GameDataDomain::NewPlayer(config);
            m.Domain().copyData(*loaded, config);
        }
        // All figures are worked out before anything is printed, so a failure among them leaves no
        // half report on stdout.
        json j = report(source);
        if (asJson)
            std::cout << j.dump(2) << "\n";
        else
            printText(j, std::cout);
        // Done while the engine the manager ran on still exists.
        GameDataManager::resetForTests();  // never saved: the tool only reads
    } catch (const std::exception& e) {
        std::cerr << "station econ: " << e.what() << "\n";
        // Sets the code instead of returning, so the log lines and the clean-up below still get
        // their turn.
        rc = 1;
    }
    // The game's own error lines (a damaged table, a save that did not merge) go to stderr.
    for (const auto& line : log.lines())
        if (line.level == engine::LogLevel::Error) std::cerr << line.text << "\n";
    // With an error code remove_all does not throw, so a folder that cannot be removed does not
    // change the result.
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return rc;
}

const Command kEcon{"econ", "[--save FILE] [--json] [--data DIR] [--assets DIR]",
                    "prints every economy figure of a player's station: facilities, park, buildings and totals",
                    &runEcon};

}  // namespace
}  // namespace station
