// What a button of an interface file does when clicked, as data: send a game
// event (its source the button's object), show or close a popup on
// "MasterCanvas", move a navigation graph to a node, or take it back. The
// actions run in order after the button's own listeners.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "ui/Signal.h"

namespace ui {

class Button;

struct ButtonAction {
    enum class Kind { SendEvent, ShowPopup, ClosePopup, GoTo, Back };
    Kind kind = Kind::SendEvent;
    std::string name;   // event, popup or node
    std::string graph;  // GoTo and Back
};

class ButtonActions : public engine::Cloneable<ButtonActions> {
public:
    static constexpr std::string_view kDefaultGraph = "TransportGraphController";
    static constexpr std::string_view kPopupCanvas = "MasterCanvas";

    std::vector<ButtonAction> actions;

    void run();
    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "ButtonActions"; }

private:
    engine::ComponentRef<Button> button_;
    Connection connection_ = 0;
};

}  // namespace ui
