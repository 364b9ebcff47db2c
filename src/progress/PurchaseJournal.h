// The orders of the shop, kept on disk ("orders.json" in the data folder,
// rewritten whole and atomically at every change), so a product is granted
// exactly once per order even when the game dies half-way:
//
//   asked    written before the store is asked for the product; a success
//            message from the store is taken only for a product asked of it
//   paid     written when the store's success arrives, before anything is
//            granted, with the player's diamonds at that moment
//   granted  written once the product's content is in the stored settings and
//            the saved progress record
//
// An order found "paid" at the next start was paid and maybe not granted: the
// diamonds of the saved record tell (the record is saved just before the
// order is marked paid and again right after the grant, with nothing between,
// so it holds the diamonds before or the diamonds after). Flags set twice are
// the same flags.
//
// At most one order of a product is "asked" at a time; granted orders are
// kept only as the newest kKeepGranted. A journal that is not JSON (or too
// large) is set aside as "orders.json.damaged" (an error line says so) and a
// new one begun; a folder or a file without permission in its place is left
// alone, and the run records no order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace PassengerOrvellan {

class PurchaseJournal {
public:
    enum class State { Asked, Paid, Granted };
    struct Order {
        std::int64_t id = 0;
        int product = 0;
        State state = State::Asked;
        int diamondsBefore = 0;  // when paid
        std::string time;        // UTC, of the last change
    };

    static constexpr const char* kFileName = "orders.json";
    static constexpr std::size_t kKeepGranted = 32;
    static constexpr std::size_t kMaxBytes = 1 << 20;
    static constexpr std::int64_t kMaxOrderId = std::int64_t{1} << 53;

    // Reads the journal at path (none yet: empty).
    explicit PurchaseJournal(std::string path);
    // The journal of the running game's data folder.
    static std::string defaultPath();

    const std::string& path() const { return path_; }
    // Orders can be recorded (nothing unreadable stands in the journal's place).
    bool usable() const { return !unusable_; }
    const std::vector<Order>& orders() const { return orders_; }

    // The asked order of a product, or null.
    const Order* asked(int product) const;
    // The orders paid and not yet granted, oldest first.
    std::vector<Order> paid() const;

    // Each change is written before it returns; false (with an error line)
    // when it could not be, and the journal on disk is then as it was.
    // Asks for a product: its asked order (a new one, or the one already out).
    bool ask(int product, Order* out = nullptr);
    bool markPaid(std::int64_t id, int diamondsBefore);
    bool markGranted(std::int64_t id);

    static std::string_view stateName(State state);

    // The orders of a journal's text, and the next order id; false with the
    // problem said when the text is no journal. Orders that cannot be read are
    // left out, each said in a log line.
    static bool parse(std::string_view text, std::vector<Order>& orders, std::int64_t& nextId, std::string& problem);

private:
    bool write();
    Order* find(std::int64_t id);

    std::string path_;
    std::vector<Order> orders_;
    std::int64_t nextId_ = 1;
    bool unusable_ = false;  // something unreadable is in its place: never written over
};

}  // namespace PassengerOrvellan
