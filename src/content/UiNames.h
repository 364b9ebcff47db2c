// The screens' one shared vocabulary: the string-named game events, the views
// and graph nodes, and the popups of "MasterCanvas". The screens, the station's
// components and the progress rules send and look up these names; the files
// under assets/ui (the navigation graph among them) use the same ones, and a
// test holds the two together.
#pragma once

#include <array>
#include <string_view>

namespace PassengerOrvellan::UiNames {

// --- Game events ------------------------------------------------------------------------
namespace Event {
inline constexpr std::string_view GoToLvUpFacility = "GoTo LvUpFacility";
inline constexpr std::string_view GoToPark = "GoTo Park";
inline constexpr std::string_view GoToLvUpBuilding = "GoTo LvUpBuilding";
inline constexpr std::string_view GoToFacility = "GoTo Facility";
inline constexpr std::string_view GoToPropaganda = "GoTo Propaganda";
inline constexpr std::string_view GoToProperty = "GoTo Property";
inline constexpr std::string_view GoToLegendary = "GoTo Legendary";
inline constexpr std::string_view GoToAd = "GoTo Ad";
inline constexpr std::string_view GoToTask = "GoTo Task";
inline constexpr std::string_view GoToMainMenu = "GoTo MainMenu";
inline constexpr std::string_view Back = "Back";
// Followed by the facility's or building's id.
inline constexpr std::string_view LvUpFacilityPrefix = "LvUpFacility_";
inline constexpr std::string_view LvUpBuildingPrefix = "LvUpBuilding_";
inline constexpr std::string_view UpdateBuildingUI = "Update Building UI";
inline constexpr std::string_view FacilityKingLong = "facilityKingLong";
inline constexpr std::string_view FacilityKingDanji = "facilityKingDanji";
inline constexpr std::string_view BuildKingLong = "buildKingLong";
inline constexpr std::string_view BuildKingDanji = "buildKingDanji";
// The award burst's last coin or diamond reached the top bar.
inline constexpr std::string_view KingCoin = "kingCoin";
inline constexpr std::string_view KingDiamond = "kingDiamond";

// The events a navigation graph may switch screens on.
inline constexpr std::array Navigation{
    GoToLvUpFacility, GoToPark, GoToLvUpBuilding, GoToFacility, GoToPropaganda, GoToProperty, GoToLegendary,
    GoToAd,           GoToTask, GoToMainMenu,     Back};
}  // namespace Event

// --- Views, by category and name, and the graph's nodes ------------------------------------
namespace View {
inline constexpr std::string_view Transport = "Transport";  // the category of the main screens
inline constexpr std::string_view Popup = "Popup";          // the category of the popups
inline constexpr std::string_view MainMenu = "MainMenu";
inline constexpr std::string_view LvUpFacility = "LvUp Facility";
inline constexpr std::string_view LvUpBuilding = "LvUp Building";
inline constexpr std::string_view Park = "Park";
inline constexpr std::string_view Management = "Management";
inline constexpr std::string_view Legendary = "Legendary";
inline constexpr std::string_view DoubleAd = "DoubleAd";
inline constexpr std::string_view Task = "Task";
// The tutorial's view and the two loading screens, each in a category of its own
// (they stand over the screens above rather than replace them).
inline constexpr std::string_view GuideCategory = "Guide";
inline constexpr std::string_view GuideView = "GuideView";
inline constexpr std::string_view LoadingCategory = "Loading";
inline constexpr std::string_view LoadView = "LoadView";
inline constexpr std::string_view LoadDoneView = "LoadDoneView";

inline constexpr std::array All{MainMenu, LvUpFacility, LvUpBuilding, Park, Management, Legendary, DoubleAd, Task};
}  // namespace View

namespace Graph {
inline constexpr std::string_view Transport = "TransportGraphController";
inline constexpr std::string_view MainMenu = "MainMenu";
inline constexpr std::string_view Guide = "Guide";
inline constexpr std::string_view LvUpFacility = "LvUpFacility";
inline constexpr std::string_view LvUpBuilding = "LvUpBuilding";
inline constexpr std::string_view Park = "Park";
inline constexpr std::string_view Management = "Management";
inline constexpr std::string_view Legendary = "Legendary";
inline constexpr std::string_view DoubleAd = "DoubleAd";
inline constexpr std::string_view Task = "Task";

inline constexpr std::array Nodes{MainMenu,   Guide,     LvUpFacility, LvUpBuilding, Park,
                                  Management, Legendary, DoubleAd,     Task};
}  // namespace Graph

// --- Popups of "MasterCanvas" ---------------------------------------------------------------
namespace Popup {
inline constexpr std::string_view Canvas = "MasterCanvas";
inline constexpr std::string_view Info = "Popup_Info";
inline constexpr std::string_view Praise = "Popup_Praise";
inline constexpr std::string_view Option = "Popup_Option";
inline constexpr std::string_view Restore = "Popup_Restore";
inline constexpr std::string_view Shop = "Popup_shop";
inline constexpr std::string_view Firstpack = "Popup_Firstpack";
inline constexpr std::string_view Vip = "Popup_Vip";
inline constexpr std::string_view TimeLimited = "Popup_TimeLimited";
inline constexpr std::string_view Offlinenew = "Popup_Offlinenew";
inline constexpr std::string_view Hire = "Popup_hire";
inline constexpr std::string_view Inter = "Popup_Inter";
inline constexpr std::string_view NOad = "Popup_NOad";
// The shop's small popups.
inline constexpr std::string_view Quickshop = "Popup_quickshop";
inline constexpr std::string_view Supergate = "Popup_supergate";
inline constexpr std::string_view Legendpack = "Popup_legendpack";
inline constexpr std::string_view Dimandpack = "Popup_dimandpack";
inline constexpr std::string_view Shopicon = "Popup_shopicon";

inline constexpr std::array All{Info,      Praise,      Option,     Restore,    Shop,    Firstpack,
                                Vip,       TimeLimited, Offlinenew, Hire,       Inter,   NOad,
                                Quickshop, Supergate,   Legendpack, Dimandpack, Shopicon};
}  // namespace Popup

}  // namespace PassengerOrvellan::UiNames
