// AngryManager: the crowd's mood pictures. Each of the 18 places a passenger
// can be angry at (the ticket sale, the security check, a shop, a train, a
// bus ...) has a picture named after it, plus the plain "angry" face for any
// other place. A node's picture is the first of the names, in the list's
// order, found anywhere in the node's name; none: "angry".
//
// A picture is the resource "Expression/<name>", which the front end draws
// (the face with the place's sign); the manager keeps one per name, the
// first when a name repeats.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "util/Singleton.h"

namespace PassengerOrvellan {

struct AngryPicName {
    static constexpr std::array<std::string_view, 18> nameArr{
        "售票生气",   "安检生气",     "蛋糕店生气", "披萨店生气", "超市生气", "珠宝店生气",
        "简餐店生气", "电玩大厅生气", "衣服店生气", "火车生气",   "检票生气", "大巴生气",
        "汉堡店生气", "飞机生气",     "免税生气",   "游轮生气",   "飞船生气", "火箭生气"};
    static constexpr std::string_view kDefault = "angry";
    static constexpr std::string_view kFolder = "Expression/";
};

class AngryManager : public Core::Utilities::Singleton<AngryManager> {
public:
    std::map<std::string, std::string, std::less<>> angryPicDict;  // picture name -> picture
    std::array<std::string_view, AngryPicName::nameArr.size()> picNameArr = AngryPicName::nameArr;

    // The picture of that name; the plain face's for a name it does not know (said in the log).
    std::string GetTexureByName(std::string_view name) const;
    // The picture name for a node.
    static std::string GetPicNameByNodeName(std::string_view nodeName);

    void onCreate() override;
    std::string_view typeName() const override { return "AngryManager"; }
};

}  // namespace PassengerOrvellan
