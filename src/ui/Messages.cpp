/*
 * Subscribing creates a name's signal on first use; sending to a name without one does nothing.
 */
#include "ui/Messages.h"

namespace ui {

Messages::Subscription Messages::subscribe(std::string_view name, std::function<void()> listener) {
    auto& plain = channels_->plain;
    auto it = plain.find(name);
    if (it == plain.end()) it = plain.emplace(std::string(name), Signal<>{}).first;
    auto& signal = it->second;
    const Connection id = signal.add(std::move(listener));
    std::weak_ptr<Channels> alive = channels_;
    // The signal reference survives growth of the map; once the channels are gone, the lock fails
    // and the reference is not touched.
    return Subscription([alive, &signal, id] {
        if (alive.lock()) signal.remove(id);
    });
}

void Messages::send(std::string_view name) {
    const std::shared_ptr<Channels> keep = channels_;
    if (auto it = keep->plain.find(name); it != keep->plain.end()) it->second.emit();
}

}  // namespace ui
