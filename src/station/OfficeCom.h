// OfficeCom: the station's office. A tap on it opens the management screen's
// facility list ("GoTo Facility"), even while a popup is open.
#pragma once

#include <string_view>

#include "station/BaseCom.h"

namespace PassengerOrvellan {

class OfficeCom : public BaseCom {
public:
    void OnTapped(const PointerActionInfo& pointer) override;
    void start() override { SubscribeTaps(); }
    void onDestroy() override { UnsubscribeTaps(); }
    std::string_view typeName() const override { return "OfficeCom"; }
};

}  // namespace PassengerOrvellan
