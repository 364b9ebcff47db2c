// The workings of GameConfigManager; content/GameConfigManager.h says what it is for and what it depends on.
#include "content/GameConfigManager.h"

#include <optional>

#include "content/ContentError.h"
#include "content/TextManager.h"
#include "engine/JsonFieldReader.h"
#include "engine/JsonText.h"
#include "engine/Resources.h"

namespace PassengerOrvellan {

namespace {

// The document is read as plain records (engine/JsonFieldReader.h): a key is
// a field name, a missing or null key leaves the field as it is, unknown keys
// are let be, and a value of the wrong kind is a fault naming its place
// ("/FacilityConfig/3/value1/0").
constexpr engine::JsonFieldReader::Rules kPlainRecords{.allowUnknownFields = true, .nullIsAbsent = true};

void readChild(engine::FieldReader& in, FacilityChild& r) {
    in.read("id", r.id);
    in.read("name", r.name);
    in.read("des", r.des);
    in.read("minLv", r.minLv);
    in.read("maxLv", r.maxLv);
    in.read("add", r.add);
}

void readFacility(engine::FieldReader& in, FacilityData& r) {
    in.read("id", r.id);
    in.read("name", r.name);
    in.read("des", r.des);
    in.read("newCost", r.newCost);
    in.read("value1", r.value1);
    in.read("value2", r.value2);
    in.read("value3", r.value3);
    in.read("lvUpName", r.lvUpName);
    in.read("lvUpDes", r.lvUpDes);
    in.readList("children", r.children, readChild);
}

void readBuilding(engine::FieldReader& in, BuildData& r) {
    in.read("id", r.id);
    in.read("name", r.name);
    in.read("childName", r.childName);
    in.read("des", r.des);
    in.read("childDes", r.childDes);
    in.read("newChildDes", r.newChildDes);
}

void readPropaganda(engine::FieldReader& in, PropagandaData& r) {
    in.read("id", r.id);
    in.read("name", r.name);
    in.read("add", r.add);
    in.read("duration", r.duration);
    in.read("newCost", r.newCost);
}

void readTask(engine::FieldReader& in, TaskData& r) {
    in.read("id", r.id);
    in.read("name", r.name);
    in.read("des", r.des);
    in.read("awardType", r.awardType);
    in.read("awardNum", r.awardNum);
    in.read("targetType", r.targetType);
    in.read("targetId", r.targetId);
    in.read("taskType", r.taskType);
    in.read("taskValue", r.taskValue);
}

void readGuide(engine::FieldReader& in, GuideData& r) {
    in.read("id", r.id);
    in.read("name", r.name);
    in.read("des", r.des);
    in.read("headId", r.headId);
    in.read("delayTime", r.delayTime);
}

void readLegendary(engine::FieldReader& in, LegendaryData& r) {
    in.read("id", r.id);
    in.read("title", r.title);
    in.read("des", r.des);
    in.read("valueBase", r.valueBase);
    in.read("costBase", r.costBase);
    in.read("costAdd", r.costAdd);
    in.read("maxLv", r.maxLv);
    in.read("mark", r.mark);
}

void readTimeLimitedTask(engine::FieldReader& in, TimeLimitedTaskData& r) {
    in.read("id", r.id);
    in.read("des", r.des);
    in.read("awardType", r.awardType);
    in.read("awardBase", r.awardBase);
    in.read("targetBase", r.targetBase);
    in.read("time", r.time);
}

void readConfig(engine::JsonFieldReader& in, GameConfig& r) {
    if (!in.value().is_object()) in.fail("", engine::jsonwords::expected("an object", in.value()));
    in.readList("FacilityConfig", r.FacilityConfig, readFacility);
    in.readList("PropagandaConfig", r.PropagandaConfig, readPropaganda);
    in.readList("TaskConfig", r.TaskConfig, readTask);
    in.readList("NewTaskConfig", r.NewTaskConfig, readTask);
    in.readList("BuidingConfig", r.BuidingConfig, readBuilding);
    in.readList("GuideConfig", r.GuideConfig, readGuide);
    in.readList("LegendaryConfig", r.LegendaryConfig, readLegendary);
    in.readList("TimeLimitedTaskConfig", r.TimeLimitedTaskConfig, readTimeLimitedTask);
}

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
    // Every fault of the text, and every error of the JSON library under the
    // reader, becomes a ContentError naming the file and the place.
    std::string problem;
    const std::optional<nlohmann::json> document = engine::parseJsonText(text, problem);
    if (!document) throw ContentError(std::string(file), problem);
    GameConfig config;
    const engine::JsonFieldReader::File source{std::string(file), kPlainRecords, nullptr};
    try {
        engine::JsonFieldReader in(source, *document);
        readConfig(in, config);
    } catch (const engine::JsonFault& fault) {
        throw ContentError(std::string(file), engine::JsonFault::describe("", fault.place(), fault.problem()));
    } catch (const nlohmann::json::exception& e) {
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
