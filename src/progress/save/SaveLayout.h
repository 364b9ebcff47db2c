// The layout of every class the save file holds, written once: its .NET name
// and its members, each a name and the field it is kept in, in the order the
// stream keeps. The NRBF writer and reader (NrbfCodec.cpp) and the station
// tool's JSON form of a save are all driven by these lists, so a member is
// added, renamed or moved here and nowhere else.
//
// The kind of a member follows from its field's type:
//   int, std::int64_t, float, bool       Int32, Int64, Single, Boolean
//   std::optional<std::string>           a string object or null
//   std::optional<std::vector<int>>      a List<int> or null
//   std::optional<T>                     an object of the saved class T, or null
//   SavedArray<T>                        an array of T (entries may be null), or null
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "progress/save/SavedGameData.h"

namespace Core::Utilities::SaveLayout {

template <class C, class F>
struct Member {
    using Field = F;
    std::string_view name;
    F C::*field;
};

template <class C, class F>
constexpr Member<C, F> member(std::string_view name, F C::*field) {
    return {name, field};
}

// Of<T>::name and Of<T>::members, for each saved class T.
template <class T>
struct Of;

template <>
struct Of<SavedGameData> {
    static constexpr std::string_view name = "Core.Utilities.GameDataDomain";
    static constexpr auto members = std::make_tuple(
        member("buildDomains", &SavedGameData::buildDomains), member("facilities", &SavedGameData::facilities),
        member("completedTaskIds", &SavedGameData::completedTaskIds), member("tasks", &SavedGameData::tasks),
        member("currency", &SavedGameData::currency), member("propaganda", &SavedGameData::propaganda),
        member("doubleEarn", &SavedGameData::doubleEarn), member("offLineSecond", &SavedGameData::offLineSecond),
        member("guideStepId", &SavedGameData::guideStepId), member("timeLimited", &SavedGameData::timeLimited),
        member("completedNewTaskIds", &SavedGameData::completedNewTaskIds), member("newTask", &SavedGameData::newTask),
        member("legendaries", &SavedGameData::legendaries));
};

template <>
struct Of<SavedBuildDomain> {
    static constexpr std::string_view name = "Core.Utilities.BuildDomain";
    static constexpr auto members = std::make_tuple(member("id", &SavedBuildDomain::id),
                                                    member("childrenlevels", &SavedBuildDomain::childrenlevels));
};

template <>
struct Of<FacilityDomain> {
    static constexpr std::string_view name = "Core.Utilities.FacilityDomain";
    static constexpr auto members =
        std::make_tuple(member("id", &FacilityDomain::id), member("level_1", &FacilityDomain::level_1),
                        member("level_2", &FacilityDomain::level_2), member("level_3", &FacilityDomain::level_3),
                        member("isLock", &FacilityDomain::isLock));
};

template <>
struct Of<TaskDomain> {
    static constexpr std::string_view name = "Core.Utilities.TaskDomain";
    static constexpr auto members = std::make_tuple(member("id", &TaskDomain::id), member("value", &TaskDomain::value));
};

template <>
struct Of<SavedCurrencyDomain> {
    static constexpr std::string_view name = "Core.Utilities.CurrencyDomain";
    static constexpr auto members =
        std::make_tuple(member("money", &SavedCurrencyDomain::money), member("diamond", &SavedCurrencyDomain::diamond));
};

template <>
struct Of<PropagandaDomain> {
    static constexpr std::string_view name = "Core.Utilities.PropagandaDomain";
    static constexpr auto members =
        std::make_tuple(member("id", &PropagandaDomain::id), member("timeLeft", &PropagandaDomain::timeLeft));
};

template <>
struct Of<DoubleEarnDomain> {
    static constexpr std::string_view name = "Core.Utilities.DoubleEarnDomain";
    static constexpr auto members =
        std::make_tuple(member("time", &DoubleEarnDomain::time), member("count", &DoubleEarnDomain::count));
};

template <>
struct Of<LegendaryDomain> {
    static constexpr std::string_view name = "Core.Utilities.LegendaryDomain";
    static constexpr auto members =
        std::make_tuple(member("id", &LegendaryDomain::id), member("lv", &LegendaryDomain::lv));
};

template <>
struct Of<TimeLimitedDomain> {
    static constexpr std::string_view name = "Core.Utilities.TimeLimitedDomain";
    static constexpr auto members =
        std::make_tuple(member("id", &TimeLimitedDomain::id), member("value", &TimeLimitedDomain::value),
                        member("timeLeft", &TimeLimitedDomain::timeLeft));
};

// The saved classes, the root first; a class's position here is its index.
template <class... T>
struct ClassList {
    static constexpr std::size_t size = sizeof...(T);
    template <class U>
    static constexpr std::size_t indexOf() {
        std::size_t i = 0, found = size;
        ((std::is_same_v<U, T> ? (found = i, ++i) : ++i), ...);
        return found;
    }
    template <class F>
    static constexpr void forEach(F&& f) {
        (f(std::type_identity<T>{}), ...);
    }
};
using Classes = ClassList<SavedGameData, SavedBuildDomain, FacilityDomain, TaskDomain, SavedCurrencyDomain,
                          PropagandaDomain, DoubleEarnDomain, LegendaryDomain, TimeLimitedDomain>;

template <class T>
concept SavedClass = (Classes::indexOf<T>() < Classes::size);

// Calls f(member) for each member of T, in order.
template <class T, class F>
constexpr void forEachMember(F&& f) {
    std::apply([&](const auto&... m) { (f(m), ...); }, Of<T>::members);
}

// What a field type is, for the codecs' overloads.
template <class F>
struct IsArray : std::false_type {};
template <class T>
struct IsArray<SavedArray<T>> : std::true_type {
    using Element = T;
};
template <class F>
struct IsObject : std::false_type {};
template <SavedClass T>
struct IsObject<std::optional<T>> : std::true_type {
    using Class = T;
};

}  // namespace Core::Utilities::SaveLayout
