// The popup queue of a canvas ("MasterCanvas" holds the game's popups).
//
// Popups are asked for by name and shown one at a time: a popup asked for
// while another is on screen waits its turn, and shows when the one before
// it closes (by Close, or by its view hiding itself). A popup is a view of
// the category "Popup" named after the popup, on the canvas; without such a
// view (a run without screens) the queue still keeps its order, so the game's
// rules work headless. A popup missing from a canvas that is built is a
// content fault: reported and skipped, so that it does not stand, unseen and
// never closed, in front of everything else.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class View;

class PopupQueue {
public:
    static constexpr std::string_view kPopupCategory = "Popup";

    // The queue of the named canvas, created on first use; the canvases end
    // with the run (engine/InstanceScope.h).
    static PopupQueue& canvas(std::string_view canvasName);
    // Forgets every canvas now.
    static void resetAll();
    // A popup's view finished hiding: the queue of whichever canvas shows it moves on.
    static void popupHidden(std::string_view popupName);

    const std::string& name() const { return name_; }

    // Asks for the popup: shown now when none is on screen, else queued.
    // A popup already on screen or waiting is not asked for twice.
    void Show(std::string_view popupName);
    // Closes the popup (on screen or waiting); true when it was there.
    bool Close(std::string_view popupName);
    bool isAnyPopupVisible() const { return !current_.empty(); }
    bool isVisible(std::string_view popupName) const { return !current_.empty() && current_ == popupName; }
    // The popup on screen (empty: none) and the ones waiting, in order.
    const std::string& current() const { return current_; }
    const std::deque<std::string>& waiting() const { return waiting_; }

    // Every popup asked for, in order, including the closed ones.
    const std::vector<std::string>& requested() const { return requested_; }

private:
    explicit PopupQueue(std::string name) : name_(std::move(name)) {}
    void display(const std::string& popupName);
    void next();
    View* viewOf(std::string_view popupName) const;

    std::string name_;
    std::string current_;
    std::deque<std::string> waiting_;
    std::vector<std::string> requested_;
    bool closing_ = false;  // hiding the current popup's view ourselves
};

}  // namespace ui
