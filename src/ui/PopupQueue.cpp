#include "ui/PopupQueue.h"

#include <algorithm>
#include <memory>

namespace ui {
namespace {
std::vector<std::unique_ptr<PopupQueue>>& canvases() {
    static std::vector<std::unique_ptr<PopupQueue>> all;
    return all;
}
}  // namespace

PopupQueue& PopupQueue::canvas(std::string_view canvasName) {
    auto& all = canvases();
    for (auto& c : all)
        if (c->name_ == canvasName) return *c;
    all.push_back(std::unique_ptr<PopupQueue>(new PopupQueue(std::string(canvasName))));
    return *all.back();
}

void PopupQueue::resetAll() { canvases().clear(); }

void PopupQueue::Show(std::string_view popupName) {
    requested_.emplace_back(popupName);
    visible_.emplace_back(popupName);
}

bool PopupQueue::Close(std::string_view popupName) {
    auto it = std::find(visible_.begin(), visible_.end(), popupName);
    if (it == visible_.end()) return false;
    visible_.erase(it);
    return true;
}

bool PopupQueue::isVisible(std::string_view popupName) const {
    return std::find(visible_.begin(), visible_.end(), popupName) != visible_.end();
}

}  // namespace ui
