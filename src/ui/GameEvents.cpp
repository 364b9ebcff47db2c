#include "ui/GameEvents.h"

namespace ui {

using Channels = GameEvents::Subscription::Channels;

GameEvents::GameEvents() : channels_(std::make_shared<Channels>()) {}

GameEvents::Subscription& GameEvents::Subscription::operator=(Subscription&& o) noexcept {
    if (this == &o) return *this;
    reset();
    bus_ = std::move(o.bus_);
    name_ = o.name_;
    id_ = o.id_;
    o.bus_.reset();
    return *this;
}

void GameEvents::Subscription::reset() {
    if (auto channels = bus_.lock()) {
        if (name_) {
            auto it = channels->byName.find(std::string_view(*name_));
            if (it != channels->byName.end()) it->second.remove(id_);
        } else {
            channels->all.remove(id_);
        }
    }
    bus_.reset();
}

GameEvents::Subscription GameEvents::listen(std::string_view name, Listener listener) {
    auto& byName = channels_->byName;
    auto it = byName.find(name);
    if (it == byName.end()) it = byName.emplace(std::string(name), Channels::Channel{}).first;
    // The map's keys stay where they are while the map grows, so the
    // subscription may point at its own.
    return Subscription(channels_, &it->first, it->second.add(std::move(listener)));
}

GameEvents::Subscription GameEvents::listenAll(Listener listener) {
    return Subscription(channels_, nullptr, channels_->all.add(std::move(listener)));
}

void GameEvents::send(std::string_view name, engine::SceneObject* source) {
    ++sent_;
    // Held for the delivery: a listener that tears the bus down does not pull it from under the loop.
    const std::shared_ptr<Channels> keep = channels_;
    const GameEvent event{name, source};
    if (auto it = keep->byName.find(name); it != keep->byName.end()) it->second.emit(event);
    keep->all.emit(event);
}

std::size_t GameEvents::listenerCount(std::string_view name) const {
    if (name.empty()) return channels_->all.size();
    auto it = channels_->byName.find(name);
    return it == channels_->byName.end() ? 0 : it->second.size();
}

}  // namespace ui
