#include "ui/PopupQueue.h"

#include <algorithm>
#include <memory>

#include "engine/InstanceScope.h"

namespace ui {
namespace {
// The canvases of the run, made on first use and ended with it (engine/InstanceScope.h).
struct Canvases {
    std::vector<std::unique_ptr<PopupQueue>> all;
};
Canvases* s_canvases = nullptr;

Canvases& canvases() {
    if (!s_canvases) {
        s_canvases = new Canvases();
        engine::InstanceScope::current().adopt(s_canvases, [](void* p) {
            if (s_canvases == p) s_canvases = nullptr;
            delete static_cast<Canvases*>(p);
        });
    }
    return *s_canvases;
}
}  // namespace

PopupQueue& PopupQueue::canvas(std::string_view canvasName) {
    auto& all = canvases().all;
    for (auto& c : all)
        if (c->name_ == canvasName) return *c;
    all.push_back(std::unique_ptr<PopupQueue>(new PopupQueue(std::string(canvasName))));
    return *all.back();
}

void PopupQueue::resetAll() {
    if (s_canvases) s_canvases->all.clear();
}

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
