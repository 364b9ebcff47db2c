// The shop's order journal on any text: its orders, each with an id in range
// and below the next id, or "not a journal"; nothing the text holds makes it fail.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "progress/PurchaseJournal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::setEcho(false), true);
    (void)quiet;
    using PassengerOrvellan::PurchaseJournal;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<PurchaseJournal::Order> orders;
    std::int64_t next = 0;
    std::string problem;
    if (!PurchaseJournal::parse(text, orders, next, problem)) {
        if (problem.empty()) std::abort();  // a refusal says why
        return 0;
    }
    for (const auto& o : orders)
        if (o.id < 1 || o.id >= next || next > PurchaseJournal::kMaxOrderId + 1 || o.product < 0) std::abort();
    return 0;
}
