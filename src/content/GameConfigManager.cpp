// The workings of GameConfigManager; content/GameConfigManager.h says what it is for and what it depends on.
#include "content/GameConfigManager.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "content/ContentError.h"
#include "content/TextManager.h"
#include "engine/Resources.h"

namespace PassengerOrvellan {

namespace {

using nlohmann::json;

// Reads JSON values into the plain records: a key is a field name, a missing
// or null key leaves the field as it is, unknown keys are ignored, and a value
// of the wrong kind is an error naming its place ("FacilityConfig[3].value1[0]").
class RecordReader {
public:
    explicit RecordReader(std::string file) : file_(std::move(file)) {}

    // The noreturn mark lets the readers test, fail and go on without an else. The document's path
    // is joined with the problem here, and ContentError puts the file in front.
    [[noreturn]] void fail(const std::string& path, const std::string& problem) const {
        throw ContentError(file_, path + ": " + problem);
    }

    // Both integer types of the library give the same words, since the difference means nothing to
    // someone editing the document.
    static const char* kind(const json& j) {
        switch (j.type()) {
            case json::value_t::null:
                return "null";
            case json::value_t::object:
                return "an object";
            case json::value_t::array:
                return "an array";
            case json::value_t::string:
                return "a string";
            case json::value_t::boolean:
                return "a boolean";
            case json::value_t::number_integer:
            case json::value_t::number_unsigned:
                return "an integer";
            case json::value_t::number_float:
                return "a number with a fraction";
            default:
                return "an unknown value";
        }
    }

    // Accepts an integer, or a number with a zero fraction, that fits an int. It assigns only
    // after the range test, so out is untouched on failure.
    void read(const json& j, const std::string& path, int& out) const {
        if (j.is_number_integer()) {
            // is_number_integer is true for unsigned values as well, so they are picked out first.
            // Read as int64, a value above that type's range would wrap and could slip past the
            // limits.
            if (j.is_number_unsigned()) {
                const auto v = j.get<std::uint64_t>();
                if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                    fail(path, "the integer " + j.dump() + " is beyond the 32-bit range");
                out = static_cast<int>(v);
                return;
            }
            const auto v = j.get<std::int64_t>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                fail(path, "the integer " + j.dump() + " is beyond the 32-bit range");
            out = static_cast<int>(v);
            return;
        }
        if (j.is_number_float()) {
            const double v = j.get<double>();
            // 3.0 is taken as 3, while 3.5 is refused. The range is tested before the cast,
            // because converting a double that does not fit an int is undefined.
            if (std::trunc(v) == v && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                out = static_cast<int>(v);
                return;
            }
            fail(path, "expected an integer, found " + j.dump());
        }
        fail(path, std::string("expected an integer, found ") + kind(j));
    }

    void read(const json& j, const std::string& path, float& out) const {
        // Integers are welcome here too: 2 reads as 2.0f. The limit is checked on the double,
        // before it is narrowed.
        if (!j.is_number()) fail(path, std::string("expected a number, found ") + kind(j));
        const double v = j.get<double>();
        if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max())
            fail(path, "the number " + j.dump() + " is beyond the range of a 32-bit float");
        out = static_cast<float>(v);
    }

    void read(const json& j, const std::string& path, std::string& out) const {
        // Numbers are not turned into text, so a field such as newCost must be written "100" and
        // not 100.
        if (!j.is_string()) fail(path, std::string("expected a string, found ") + kind(j));
        out = j.get_ref<const std::string&>();
    }

    template <class T>
    void read(const json& j, const std::string& path, std::vector<T>& out) const {
        if (!j.is_array()) fail(path, std::string("expected an array, found ") + kind(j));
        // Clearing before resizing makes every element fresh, so nothing from earlier contents
        // shows through where an entry is null.
        out.clear();
        out.resize(j.size());
        // Entries keep their positions: ["5", null, "2"] becomes "5", "" and "2". That matters for
        // arrays such as value1, whose entries are read by index. The call picks the overload for
        // the element type, so tables of records nest in the same way.
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (j[i].is_null()) continue;  // a null entry stays an empty record or value
            read(j[i], path + "[" + std::to_string(i) + "]", out[i]);
        }
    }

    // Adds the key to the path as it descends; "FacilityConfig[3]" becomes
    // "FacilityConfig[3].value1", and the vector overload then appends the index.
    template <class T>
    void field(const json& object, const std::string& path, const char* key, T& out) const {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return;
        read(*it, path + "." + key, out);
    }

    // find on a JSON value that is not an object finds nothing, so without this test a string or
    // number in place of a record would pass as a record of defaults.
    void requireObject(const json& j, const std::string& path) const {
        if (!j.is_object()) fail(path, std::string("expected an object, found ") + kind(j));
    }

    void read(const json& j, const std::string& p, FacilityChild& r) const {
        requireObject(j, p);
        field(j, p, "id", r.id);
        field(j, p, "name", r.name);
        field(j, p, "des", r.des);
        field(j, p, "minLv", r.minLv);
        field(j, p, "maxLv", r.maxLv);
        field(j, p, "add", r.add);
    }

    // A new field needs a line here as well as in the struct, since unlisted keys are ignored
    // without an error. The children go through the vector overload to the FacilityChild reader.
    void read(const json& j, const std::string& p, FacilityData& r) const {
        requireObject(j, p);
        field(j, p, "id", r.id);
        field(j, p, "name", r.name);
        field(j, p, "des", r.des);
        field(j, p, "newCost", r.newCost);
        field(j, p, "value1", r.value1);
        field(j, p, "value2", r.value2);
        field(j, p, "value3", r.value3);
        field(j, p, "lvUpName", r.lvUpName);
        field(j, p, "lvUpDes", r.lvUpDes);
        field(j, p, "children", r.children);
    }

    void read(const json& j, const std::string& p, BuildData& r) const {
        requireObject(j, p);
        field(j, p, "id", r.id);
        field(j, p, "name", r.name);
        field(j, p, "childName", r.childName);
        field(j, p, "des", r.des);
        field(j, p, "childDes", r.childDes);
        field(j, p, "newChildDes", r.newChildDes);
    }

    void read(const json& j, const std::string& p, PropagandaData& r) const {
        requireObject(j, p);
        field(j, p, "id", r.id);
        field(j, p, "name", r.name);
        field(j, p, "add", r.add);
        field(j, p, "duration", r.duration);
        field(j, p, "newCost", r.newCost);
    }

    void read(const json& j, const std::string& p, TaskData& r) const {
        requireObject(j, p);
        field(j, p, "id", r.id);
        field(j, p, "name", r.name);
        field(j, p, "des", r.des);
        field(j, p, "awardType", r.awardType);
        field(j, p, "awardNum", r.awardNum);
        field(j, p, "targetType", r.targetType);
        field(j, p, "targetId", r.targetId);
        field(j, p, "taskType", r.taskType);
        field(j, p, "taskValue", r.taskValue);
    }

    void read(const json& j, const std::string& p, GuideData& r) const {
        requireObject(j, p);
        field(j, p, "id", r.id);
        field(j, p, "name", r.name);
        field(j, p, "des", r.des);
        field(j, p, "headId", r.headId);
        field(j, p, "delayTime", r.delayTime);
    }

    void read(const json& j, const std::string& p, LegendaryData& r) const {
        requireObject(j, p);
        field(j, p, "id", r.id);
        field(j, p, "title", r.title);
        field(j, p, "des", r.des);
        field(j, p, "valueBase", r.valueBase);
        field(j, p, "costBase", r.costBase);
        field(j, p, "costAdd", r.costAdd);
        field(j, p, "maxLv", r.maxLv);
        field(j, p, "mark", r.mark);
    }

    void read(const json& j, const std::string& p, TimeLimitedTaskData& r) const {
        requireObject(j, p);
        field(j, p, "id", r.id);
        field(j, p, "des", r.des);
        field(j, p, "awardType", r.awardType);
        field(j, p, "awardBase", r.awardBase);
        field(j, p, "targetBase", r.targetBase);
        field(j, p, "time", r.time);
    }

    void read(const json& j, GameConfig& r) const {
        // The document has no key to name it by, so its place is given in words.
        if (!j.is_object()) fail("the document", std::string("expected an object, found ") + kind(j));
        // Passes the bare key as the path, where field would put a dot before it. An absent table
        // stays empty and is no error here; ContentCheck reports the ids it then lacks.
        auto table = [&](const char* key, auto& out) {
            auto it = j.find(key);
            if (it == j.end() || it->is_null()) return;
            read(*it, key, out);
        };
        table("FacilityConfig", r.FacilityConfig);
        table("PropagandaConfig", r.PropagandaConfig);
        table("TaskConfig", r.TaskConfig);
        table("NewTaskConfig", r.NewTaskConfig);
        table("BuidingConfig", r.BuidingConfig);
        table("GuideConfig", r.GuideConfig);
        table("LegendaryConfig", r.LegendaryConfig);
        table("TimeLimitedTaskConfig", r.TimeLimitedTaskConfig);
    }

private:
    std::string file_;
};

// Returns a copy of the first match. An unknown id gives a default record whose id is 0, so the id
// alone does not tell it from a real record 0.
template <class T>
T firstById(const std::vector<T>& table, int id) {
    for (const T& r : table)
        if (r.id == id) return r;
    return T{};
}

}  // namespace

void GameConfigManager::Init() {
    // If reading throws, the assignment does not happen and config_ keeps its former contents.
    config_ = ReadConfig(resourceName_);
    Localize(config_);
}

GameConfig GameConfigManager::ReadConfig(std::string_view resourceName) {
    // The resolved path goes along with the text so that errors in parsing name the actual file.
    const ContentText content = ReadContentText(resourceName);
    return ParseConfig(content.text, content.path);
}

GameConfig GameConfigManager::ParseConfig(std::string_view text, std::string_view file) {
    // Every error of the JSON library (a syntax error, a number beyond double
    // range, a value it cannot convert) becomes a ContentError naming the file:
    // nothing of the library's own kinds leaves this function.
    json document;
    // parse_error derives from json::exception, so its handler must come first; only it has the
    // byte position.
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        // e.what() carries the line and column; the byte is given for tools.
        throw ContentError(std::string(file),
                           "not valid JSON (byte " + std::to_string(e.byte) + "): " + std::string(e.what()));
    } catch (const json::exception& e) {
        throw ContentError(std::string(file), "not valid JSON: " + std::string(e.what()));
    }
    GameConfig config;
    // A ContentError from the RecordReader is no json::exception and passes through unchanged,
    // with its place in the document intact.
    try {
        RecordReader(std::string(file)).read(document, config);
    } catch (const json::exception& e) {
        throw ContentError(std::string(file), "cannot be read as the game's tables: " + std::string(e.what()));
    }
    return config;
}

void GameConfigManager::Localize(GameConfig& c) {
    // Creating the text manager here fixes the language before any table is read.
    const TextManager& text = TextManager::instance();
    // Replaces the key by its text in the same string, so the key is gone afterwards. Code that
    // needs the keys has to use ReadConfig or ParseConfig without this step.
    auto localize = [&text](std::string& s) { s = text.getString(s); };
    for (FacilityData& f : c.FacilityConfig) {
        localize(f.name);
        localize(f.des);
        for (std::string& s : f.lvUpDes) localize(s);
        for (std::string& s : f.lvUpName) localize(s);
        for (FacilityChild& child : f.children) {
            localize(child.name);
            localize(child.des);
        }
    }
    for (PropagandaData& p : c.PropagandaConfig) localize(p.name);
    for (TaskData& t : c.TaskConfig) {
        localize(t.name);
        localize(t.des);
    }
    for (BuildData& b : c.BuidingConfig) {
        localize(b.name);
        localize(b.des);
        localize(b.childName);
        localize(b.childDes);
        localize(b.newChildDes);
    }
    for (GuideData& g : c.GuideConfig) {
        localize(g.name);
        localize(g.des);
    }
    for (TaskData& t : c.NewTaskConfig) localize(t.des);
    for (TimeLimitedTaskData& t : c.TimeLimitedTaskConfig) localize(t.des);
}

// These getters return copies, so changing a result does not change the configuration.
FacilityData GameConfigManager::GetFacilityById(int id) const { return firstById(config_.FacilityConfig, id); }
PropagandaData GameConfigManager::GetPropagandaById(int id) const { return firstById(config_.PropagandaConfig, id); }
TaskData GameConfigManager::GetTaskById(int id) const { return firstById(config_.TaskConfig, id); }
TaskData GameConfigManager::GetNewTaskById(int id) const { return firstById(config_.NewTaskConfig, id); }
BuildData GameConfigManager::GetBuildData(int id) const { return firstById(config_.BuidingConfig, id); }
LegendaryData GameConfigManager::GetLegendaryDataById(int id) const { return firstById(config_.LegendaryConfig, id); }
TimeLimitedTaskData GameConfigManager::GetTimeLimitedTaskById(int id) const {
    return firstById(config_.TimeLimitedTaskConfig, id);
}

GuideData GameConfigManager::GetGuideDataById(int id) const {
    for (const GuideData& g : config_.GuideConfig)
        if (g.id == id) return g;
    // The id of the empty record tells which range the request fell in: without such steps, 40
    // gives -1 and 106 gives -2.
    GuideData none;
    none.id = id < 100 ? -1 : -2;
    return none;
}

std::vector<LegendaryData> GameConfigManager::GetLegendaryDataByMark(std::string_view mark) const {
    // Marks are compared as text, so "5" does not match "05". Several upgrades may share a mark;
    // they come in table order, and no match gives an empty vector.
    std::vector<LegendaryData> out;
    for (const LegendaryData& l : config_.LegendaryConfig)
        if (l.mark == mark) out.push_back(l);
    return out;
}

// Gives the position in the table, which need not equal the id. An unknown id gives 0, the same
// answer as for the first facility.
int GameConfigManager::GetFacilityIndexById(int id) const {
    for (std::size_t i = 0; i < config_.FacilityConfig.size(); ++i)
        if (config_.FacilityConfig[i].id == id) return static_cast<int>(i);
    return 0;
}

}  // namespace PassengerOrvellan
