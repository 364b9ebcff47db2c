// station save new OUT | dump FILE | from-json IN.json OUT: make, show and
// write save files. The JSON keeps the record's field order (the save layout's,
// progress/save/SaveLayout.h); a missing member or entry is null. dump shows the
// file exactly as decoded, before any merge.
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>

#include <nlohmann/json.hpp>

#include "Command.h"
#include "SaveFile.h"
#include "engine/Engine.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "platform/RegularFile.h"
#include "progress/GameDataDomain.h"
#include "progress/save/NrbfCodec.h"
#include "progress/save/SaveLayout.h"
#include "progress/save/SaveLoadManager.h"
#include "progress/save/SavedGameData.h"

namespace station {
namespace {

using Core::Utilities::SavedGameData;
using json = nlohmann::ordered_json;
namespace CU = Core::Utilities;

// --- record <-> JSON, member by member as the save layout lists them ----------------

namespace layout = Core::Utilities::SaveLayout;
using layout::SavedClass;

// Declared ahead because the two overloads below for nested records and arrays call it, while its
// own body calls them for the members of a record.
template <SavedClass T>
json toJson(const T& v);
json toJsonValue(int v) { return v; }
json toJsonValue(std::int64_t v) { return v; }
json toJsonValue(float v) { return v; }
json toJsonValue(bool v) { return v; }
// An absent string becomes null and an empty one becomes "", so the two remain distinct when the
// JSON is read back.
json toJsonValue(const std::optional<std::string>& s) { return s ? json(*s) : json(nullptr); }
json toJsonValue(const std::optional<std::vector<int>>& list) { return list ? json(*list) : json(nullptr); }
template <SavedClass T>
json toJsonValue(const std::optional<T>& o) {
    return o ? toJson(*o) : json(nullptr);
}
// Both the array and its entries may be absent. An absent entry is written as null instead of
// being skipped, so the entries after it keep their index.
template <class T>
json toJsonValue(const CU::SavedArray<T>& a) {
    if (!a) return nullptr;
    json out = json::array();
    for (const auto& e : *a) out.push_back(e ? toJson(*e) : json(nullptr));
    return out;
}
template <SavedClass T>
json toJson(const T& v) {
    json j = json::object();
    // The ordered json type appends each new key at the end, so the keys come out in the order
    // forEachMember visits them. The overload of toJsonValue is picked by the member's type; a
    // member of a new type needs an overload here and a matching fromJsonValue.
    layout::forEachMember<T>([&](const auto& m) { j[std::string(m.name)] = toJsonValue(v.*m.field); });
    return j;
}

// Every key is required; null where the record allows it.
struct BadJson : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Accepts whole numbers only: 1.0 is parsed as a floating-point value and refused. On failure it
// throws before f is touched.
template <class I>
void integer(I& f, const json& v, const std::string& where) {
    if (!v.is_number_integer()) throw BadJson(where + " is not an integer");
    // The parser holds non-negative integers as unsigned, so this check must come before the
    // signed read. Without it 18446744073709551615 would turn into -1 and pass as in range.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<I>::max()))
        throw BadJson(where + " is out of range");
    const auto x = v.get<std::int64_t>();
    // Catches what is too low: for an int, -3000000000 is below -2147483648 and is refused. For a
    // 64-bit field neither comparison can be true.
    if (x < std::numeric_limits<I>::min() || x > std::numeric_limits<I>::max())
        throw BadJson(where + " is out of range");
    f = static_cast<I>(x);
}
template <SavedClass T>
T fromJson(const json& o, const std::string& where);
void fromJsonValue(int& f, const json& v, const std::string& where) { integer(f, v, where); }
void fromJsonValue(std::int64_t& f, const json& v, const std::string& where) { integer(f, v, where); }
void fromJsonValue(float& f, const json& v, const std::string& where) {
    // Whole numbers are accepted too, so 1 and 1.0 both read as the same float.
    if (!v.is_number()) throw BadJson(where + " is not a number");
    f = v.get<float>();
}
void fromJsonValue(bool& f, const json& v, const std::string& where) {
    if (!v.is_boolean()) throw BadJson(where + " is not a boolean");
    f = v.get<bool>();
}
void fromJsonValue(std::optional<std::string>& f, const json& v, const std::string& where) {
    // Null leaves the field as fromJson's fresh T{} made it. The other overloads for optional
    // fields do the same, so they rely on being given a newly made record.
    if (v.is_null()) return;
    if (!v.is_string()) throw BadJson(where + " is not a text");
    f = v.get<std::string>();
}
void fromJsonValue(std::optional<std::vector<int>>& f, const json& v, const std::string& where) {
    if (v.is_null()) return;
    if (!v.is_array()) throw BadJson(where + " is not an array");
    // The list is created before the loop, so [] gives a present but empty list, unlike null.
    auto& out = f.emplace();
    for (std::size_t i = 0; i < v.size(); ++i) {
        const json& e = v[i];
        if (!e.is_number_integer() || e.get<std::int64_t>() < std::numeric_limits<int>::min() ||
            e.get<std::int64_t>() > std::numeric_limits<int>::max())
            throw BadJson(where + "[" + std::to_string(i) + "] is not a 32-bit integer");
        out.push_back(e.get<int>());
    }
}
template <SavedClass T>
void fromJsonValue(std::optional<T>& f, const json& v, const std::string& where) {
    if (!v.is_null()) f = fromJson<T>(v, where);
}
template <class T>
void fromJsonValue(CU::SavedArray<T>& f, const json& v, const std::string& where) {
    if (v.is_null()) return;
    if (!v.is_array()) throw BadJson(where + " is not an array");
    auto& out = f.emplace();
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The entry is added empty before its value is looked at, and a null value leaves it so.
        // [null, {...}] therefore gives two entries, the first absent, which mirrors how
        // toJsonValue writes them.
        auto& e = out.emplace_back();
        fromJsonValue(e, v[i], where + "[" + std::to_string(i) + "]");
    }
}
// Walks the layout's members, not the JSON's keys: the keys may come in any order, and keys the
// layout does not know are ignored. The path in where grows with each level, from "record" to
// "record.key" and "record.key[2]", so an error names the exact spot.
template <SavedClass T>
T fromJson(const json& o, const std::string& where) {
    if (!o.is_object()) throw BadJson(where + " is not an object");
    T out{};
    layout::forEachMember<T>([&](const auto& m) {
        const std::string key(m.name);
        auto it = o.find(key);
        if (it == o.end()) throw BadJson(where + "." + key + " is missing");
        fromJsonValue(out.*m.field, *it, where + "." + key);
    });
    return out;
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

// Returns the process exit code: 0 when done, 1 when a file cannot be read, converted or written,
// 2 for wrong usage.
int runSave(const Args& argsIn) {
    Args args = argsIn;
    CommonOptions common;
    // Works on the copy, since the options are cut out of the list. Once they are gone, "--data D
    // new OUT" and "new OUT --data D" both leave {new, OUT}, so the size checks below count only
    // the subcommand and its files.
    if (!takeCommonOptions(args, common, "save")) return 2;
    if (args.empty()) return usageError("save", "expected new, dump or from-json");
    const std::string sub = args[0];
    if (sub == "new") {
        if (args.size() != 2) return usageError("save", "save new takes one OUT file");
        // Only this branch uses the common options; dump and from-json accept them without effect.
        // The engine stays alive until the new record has been built and written.
        engine::Engine engine(toolEngineSettings(common));
        return write(SavedGameData::from(Core::Utilities::GameDataDomain::NewPlayer()), args[1]);
    }
    if (sub == "dump") {
        if (args.size() != 2) return usageError("save", "save dump takes one FILE");
        std::string problem;
        const auto record = readSaveFile(args[1], problem);
        if (!record) {
            std::cerr << "station save: " << problem << "\n";
            return 1;
        }
        // Only the JSON goes to standard output and errors go to standard error, so the output can
        // be redirected to a file and given to from-json.
        std::cout << toJson(*record).dump(2) << "\n";
        return 0;
    }
    if (sub == "from-json") {
        if (args.size() != 3) return usageError("save", "save from-json takes IN.json and OUT");
        // The JSON form of the largest save a reader takes is a few times its
        // bytes; a folder or a device is refused by its kind before anything is read.
        const auto file = platform::RegularFile::read(args[1], 4 * Core::Utilities::SaveLoadManager::kMaxFileBytes);
        if (!file.ok()) {
            std::cerr << "station save: cannot read " << args[1] << ": " << file.error << "\n";
            return 1;
        }
        std::string problem;
        // The view points into file.bytes without copying, so file has to outlive the parsing.
        const auto parsed = engine::parseOrderedJsonText(
            std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()), problem);
        if (!parsed) {
            std::cerr << "station save: " << args[1] << ": " << problem << "\n";
            return 1;
        }
        SavedGameData d;
        // The whole record is converted before write is called, so bad JSON leaves OUT untouched.
        // The two handlers are separate because the library's exceptions and BadJson share no base
        // closer than std::exception.
        try {
            d = fromJson<SavedGameData>(*parsed, "record");
        } catch (const json::exception& e) {
            std::cerr << "station save: " << args[1] << ": " << e.what() << "\n";
            return 1;
        } catch (const BadJson& e) {
            std::cerr << "station save: " << args[1] << ": " << e.what() << "\n";
            return 1;
        }
        return write(d, args[2]);
    }
    return usageError("save", "unknown subcommand \"" + sub + "\"");
}

// Constructing this object is what registers the command; nothing else here refers to it.
const Command kSave{"save", "new OUT | dump FILE | from-json IN.json OUT [--data DIR] [--assets DIR]",
                    "writes a new player's save, shows a save as JSON, or writes a save from such JSON", &runSave};

}  // namespace
}  // namespace station
