/*
 * Keeps the shop's orders in memory and on disk in step, moving each one forward from asked to
 * paid to granted. The constructor loads the file through parse(); ask, markPaid and markGranted
 * then change the list in memory first and call write(), which stores all of it. If the write
 * fails, the list is put back, so memory does not run ahead of the file. An order's age is its
 * place in the list, which is the order of asking and not of payment.
 */
#include "progress/PurchaseJournal.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/Device.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

namespace PassengerOrvellan {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// A record for the reader of the journal: no decision in this class rests on it, so a wrong clock
// does not disturb the orders.
std::string utcNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(engine::WallClock::now());
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

// Compares against stateName(), so the words are spelled in one place for reading and writing. An
// unknown word leaves out untouched.
bool stateOf(std::string_view name, PurchaseJournal::State& out) {
    for (auto s : {PurchaseJournal::State::Asked, PurchaseJournal::State::Paid, PurchaseJournal::State::Granted})
        if (PurchaseJournal::stateName(s) == name) {
            out = s;
            return true;
        }
    return false;
}

void setAside(const std::string& path, const std::string& why) {
    std::string aside = path + ".damaged";
    // Earlier set-aside journals are kept: the names tried are .damaged, .damaged.1, .damaged.2
    // and so on until one is free.
    for (int n = 1; fs::exists(aside); ++n) aside = path + ".damaged." + std::to_string(n);
    std::error_code ec;
    fs::rename(path, aside, ec);
    engine::Log::error("Purchases: the order journal " + path + " cannot be read (" + why + "); " +
                       (ec ? "it cannot be moved aside either (" + ec.message() + ")" : "it is kept as " + aside) +
                       " and a new one is begun");
}

}  // namespace

// These words are stored in the journal. Changing one would make parse() leave out orders already
// written with the old word.
std::string_view PurchaseJournal::stateName(State state) {
    switch (state) {
        case State::Asked:
            return "asked";
        case State::Paid:
            return "paid";
        case State::Granted:
            return "granted";
    }
    return "asked";
}

std::string PurchaseJournal::defaultPath() {
    return (fs::path(engine::Device::persistentDataPath()) / kFileName).string();
}

PurchaseJournal::PurchaseJournal(std::string path) : path_(std::move(path)) {
    const auto file = platform::RegularFile::read(path_, kMaxBytes);
    // No file yet is the normal first run: the journal stays empty and usable, and the first ask()
    // creates the file.
    if (file.status == platform::RegularFile::Status::Missing) return;
    if (!file.ok()) {
        if (file.status == platform::RegularFile::Status::TooLarge) {
            setAside(path_, "it is too large");
            return;
        }
        // Not ours to replace: whatever is there is left as it is.
        unusable_ = true;
        engine::Log::error("Purchases: the order journal " + path_ + " cannot be read (" + file.error +
                           "); it is left alone and orders are not recorded this run");
        return;
    }
    std::string problem;
    const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    if (!parse(text, orders_, nextId_, problem)) {
        orders_.clear();
        nextId_ = 1;
        setAside(path_, problem);
    }
}

// Fails only when the document as a whole is no journal, and then leaves orders and nextId
// unchanged. A bad entry inside a good document costs just that entry.
bool PurchaseJournal::parse(std::string_view text, std::vector<Order>& orders, std::int64_t& nextId,
                            std::string& problem) {
    const auto doc = engine::parseOrderedJsonText(text, problem);
    if (!doc) return false;
    if (!doc->is_object() || !doc->contains("orders") || !(*doc)["orders"].is_array()) {
        problem = "it holds no list of orders";
        return false;
    }
    orders.clear();
    nextId = 1;
    for (const auto& o : (*doc)["orders"]) {
        Order order;
        // The order of these tests matters: contains() before [], since reading a missing key of a
        // const object is undefined, and the type test before get(), which throws on a wrong type.
        if (!o.is_object() || !o.contains("id") || !o["id"].is_number_integer() || !o.contains("product") ||
            !o["product"].is_number_integer() || !o.contains("state") || !o["state"].is_string() ||
            !stateOf(o["state"].get<std::string>(), order.state) || o["id"].get<std::int64_t>() < 1 ||
            o["id"].get<std::int64_t>() > kMaxOrderId || o["product"].get<std::int64_t>() < 0 ||
            o["product"].get<std::int64_t>() > 1000) {
            // The replace handler keeps dump() from throwing on broken UTF-8, and the cut keeps
            // one bad entry from flooding the log.
            engine::Log::error("Purchases: an order of the journal is not readable and is left out: " +
                               o.dump(-1, ' ', false, json::error_handler_t::replace).substr(0, 200));
            continue;
        }
        order.id = o["id"].get<std::int64_t>();
        order.product = static_cast<int>(o["product"].get<std::int64_t>());
        if (o.contains("diamondsBefore") && o["diamondsBefore"].is_number_integer()) {
            const auto d = o["diamondsBefore"].get<std::int64_t>();
            if (d >= INT32_MIN && d <= INT32_MAX) order.diamondsBefore = static_cast<int>(d);
        }
        if (o.contains("time") && o["time"].is_string()) order.time = o["time"].get<std::string>().substr(0, 64);
        // Keeps new ids above those read: orders 3 and 7 give 8.
        nextId = std::max(nextId, order.id + 1);
        orders.push_back(std::move(order));
    }
    if (doc->contains("next") && (*doc)["next"].is_number_integer()) {
        const auto next = (*doc)["next"].get<std::int64_t>();
        // The stored number can only raise the result: after order 7, a "next" of 5 still gives 8,
        // while 12 gives 12. This keeps the id of an entry left out above from being handed out
        // again.
        if (next > 0 && next <= kMaxOrderId) nextId = std::max(nextId, next);
    }
    return true;
}

const PurchaseJournal::Order* PurchaseJournal::asked(int product) const {
    for (const auto& o : orders_)
        if (o.product == product && o.state == State::Asked) return &o;
    return nullptr;
}

// Gives copies, so a caller can walk the list while markGranted() changes and erases orders.
std::vector<PurchaseJournal::Order> PurchaseJournal::paid() const {
    std::vector<Order> out;
    for (const auto& o : orders_)
        if (o.state == State::Paid) out.push_back(o);
    return out;
}

// The pointer leads into orders_ and is good only until an order is added or erased.
PurchaseJournal::Order* PurchaseJournal::find(std::int64_t id) {
    for (auto& o : orders_)
        if (o.id == id) return &o;
    return nullptr;
}

bool PurchaseJournal::ask(int product, Order* out) {
    // Asking again for a product already out reuses its order and writes nothing, which keeps one
    // asked order per product.
    if (const Order* o = asked(product)) {
        if (out) *out = *o;
        return true;
    }
    const auto before = orders_;
    Order order;
    // The number is not given back if the write fails, so ids may have gaps but do not repeat.
    order.id = nextId_++;
    order.product = product;
    order.time = utcNow();
    orders_.push_back(order);
    if (!write()) {
        orders_ = before;
        return false;
    }
    if (out) *out = order;
    return true;
}

bool PurchaseJournal::markPaid(std::int64_t id, int diamondsBefore) {
    Order* o = find(id);
    // Only an asked order can become paid, so a second success for the same order is refused and
    // cannot overwrite diamondsBefore.
    if (!o || o->state != State::Asked) return false;
    const Order before = *o;
    o->state = State::Paid;
    o->diamondsBefore = diamondsBefore;
    o->time = utcNow();
    if (write()) return true;
    *find(id) = before;
    return false;
}

bool PurchaseJournal::markGranted(std::int64_t id) {
    Order* o = find(id);
    if (!o || o->state != State::Paid) return false;
    // The whole list is copied, not just the order as in markPaid(), because the trimming below
    // may erase others that a failed write has to bring back.
    const auto before = orders_;
    o->state = State::Granted;
    o->time = utcNow();
    // Only the newest granted orders are kept.
    std::size_t granted = 0;
    // The order just marked is counted too: with 32 granted before, this gives 33 and one is
    // erased.
    for (auto it = orders_.rbegin(); it != orders_.rend(); ++it)
        if (it->state == State::Granted) ++granted;
    while (granted > kKeepGranted) {
        const auto oldest =
            std::find_if(orders_.begin(), orders_.end(), [](const Order& x) { return x.state == State::Granted; });
        // Erasing shifts the later elements, so o must not be used from here on. The one erased is
        // the first granted in the list, which can be the order just marked if it was asked before
        // the others.
        orders_.erase(oldest);
        --granted;
    }
    if (write()) return true;
    orders_ = before;
    return false;
}

bool PurchaseJournal::write() {
    if (unusable_) return false;
    json doc;
    // Stored apart from the orders, so numbering goes on even where the orders themselves are
    // gone.
    doc["next"] = nextId_;
    json list = json::array();
    for (const auto& o : orders_) {
        json j;
        j["id"] = o.id;
        j["product"] = o.product;
        j["state"] = stateName(o.state);
        // An asked order has no such amount yet; parse() leaves the field at 0 when it is absent.
        if (o.state != State::Asked) j["diamondsBefore"] = o.diamondsBefore;
        j["time"] = o.time;
        list.push_back(std::move(j));
    }
    doc["orders"] = std::move(list);
    std::string error;
    if (platform::writeFileAtomically(path_, doc.dump(2) + "\n", &error)) return true;
    engine::Log::error("Purchases: the order journal " + path_ + " cannot be written: " + error);
    return false;
}

}  // namespace PassengerOrvellan
