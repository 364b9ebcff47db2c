#include "ui/PopupQueue.h"

#include <algorithm>
#include <memory>

#include "engine/InstanceScope.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "ui/Canvas.h"
#include "ui/UserInterface.h"
#include "ui/View.h"
#include "ui/ViewRegistry.h"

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

void PopupQueue::popupHidden(std::string_view popupName) {
    if (!s_canvases) return;
    for (auto& c : s_canvases->all) {
        if (c->closing_ || c->current_ != popupName) continue;
        c->current_.clear();
        c->next();
    }
}

View* PopupQueue::viewOf(std::string_view popupName) const {
    auto* ui = UserInterface::instance();
    if (!ui) return nullptr;
    for (View* v : ui->views().all()) {
        if (v->category != kPopupCategory || v->name() != popupName) continue;
        const Canvas* c = Canvas::of(v->sceneObject());
        if (c && c->sceneObject().name() == name_) return v;
    }
    return nullptr;
}

void PopupQueue::Show(std::string_view popupName) {
    requested_.emplace_back(popupName);
    if (current_ == popupName || std::find(waiting_.begin(), waiting_.end(), popupName) != waiting_.end()) return;
    if (current_.empty())
        display(std::string(popupName));
    else
        waiting_.emplace_back(popupName);
}

void PopupQueue::display(const std::string& popupName) {
    if (View* v = viewOf(popupName)) {
        current_ = popupName;
        v->show();
    } else if (auto* ui = UserInterface::instance(); ui && ui->findCanvas(name_)) {
        // The screens are built but this popup is not among them: a content
        // fault. Kept as shown, nothing could ever close it and it would hold
        // back every tap on the station, so it is skipped.
        engine::Log::error("UI: canvas \"" + name_ + "\" has no popup \"" + popupName + "\"; it is skipped");
        next();
    } else {
        current_ = popupName;  // no screens (a headless run): the rules still see it on screen
    }
}

void PopupQueue::next() {
    if (!current_.empty() || waiting_.empty()) return;
    std::string popup = std::move(waiting_.front());
    waiting_.pop_front();
    display(popup);
}

bool PopupQueue::Close(std::string_view popupName) {
    if (auto it = std::find(waiting_.begin(), waiting_.end(), popupName); it != waiting_.end()) {
        waiting_.erase(it);
        return true;
    }
    if (current_.empty() || current_ != popupName) return false;
    if (View* v = viewOf(popupName)) {
        closing_ = true;
        v->hide();
        closing_ = false;
    }
    current_.clear();
    next();
    return true;
}

}  // namespace ui
