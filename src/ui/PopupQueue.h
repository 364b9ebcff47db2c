// The popup queue of a canvas ("MasterCanvas" holds the game's popups): popups
// are asked for by name and shown one after another. This first form keeps
// the requests in order and answers whether a popup is on screen; the screens
// that draw them are added on top of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ui {

class PopupQueue {
public:
    // The queue of the named canvas, created on first use; the canvases end
    // with the run (engine/InstanceScope.h).
    static PopupQueue& canvas(std::string_view canvasName);
    // Forgets every canvas now.
    static void resetAll();

    const std::string& name() const { return name_; }

    // Asks for the popup; it is visible until closed.
    void Show(std::string_view popupName);
    // Closes the popup when it is visible; true when it was.
    bool Close(std::string_view popupName);
    bool isAnyPopupVisible() const { return !visible_.empty(); }
    bool isVisible(std::string_view popupName) const;

    // Every popup asked for, in order, including the closed ones.
    const std::vector<std::string>& requested() const { return requested_; }
    const std::vector<std::string>& visible() const { return visible_; }

private:
    explicit PopupQueue(std::string name) : name_(std::move(name)) {}
    std::string name_;
    std::vector<std::string> requested_;
    std::vector<std::string> visible_;
};

}  // namespace ui
