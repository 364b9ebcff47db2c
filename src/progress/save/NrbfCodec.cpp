// The save codec's entry points. Its parts are in nrbf/: the stream's
// vocabulary and class layouts (Records), the bytes written (ByteWriter) and
// read (ByteSource), what reading may keep (Budget), the writer (GraphWriter),
// the reader of any order (AnyOrderReader) and the one-pass reader of our own
// order (InOrderReader).
#include "progress/save/NrbfCodec.h"

#include <string>
#include <utility>

#include "progress/save/nrbf/AnyOrderReader.h"
#include "progress/save/nrbf/Budget.h"
#include "progress/save/nrbf/GraphWriter.h"
#include "progress/save/nrbf/InOrderReader.h"
#include "progress/save/nrbf/Records.h"

namespace Core::Utilities::Nrbf {

int listCapacity(std::size_t size) { return detail::capacityOf(size); }

EncodeResult encode(const SavedGameData& record, std::vector<std::uint8_t>& out) {
    out.clear();
    const detail::Written w = detail::writeGraph(record, out);
    EncodeResult result;
    if (w.longestText > kMaxTextBytes) {
        result.error = "its money is a text of " + std::to_string(w.longestText) + " bytes, longer than the " +
                       std::to_string(kMaxTextBytes) + " a save holds";
    } else if (out.size() > kMaxStreamBytes) {
        result.error = "it makes a stream of " + std::to_string(out.size()) + " bytes, more than the " +
                       std::to_string(kMaxStreamBytes) + " a save may hold";
    } else if (const std::size_t budget = detail::Budget::of(out.size()); w.charged > budget) {
        result.error = "reading it would keep " + std::to_string(w.charged) + " bytes, more than the " +
                       std::to_string(budget) + " a stream of " + std::to_string(out.size()) +
                       " bytes may (too many missing entries)";
    }
    return result;
}

std::vector<std::uint8_t> encode(const SavedGameData& record) {
    std::vector<std::uint8_t> out;
    out.reserve(4096);
    encode(record, out);
    return out;
}

DecodeResult decode(std::span<const std::uint8_t> bytes) {
    // Our own order in one pass; anything else through the reader that checks every record.
    if (auto record = detail::readInOrder(bytes)) {
        DecodeResult result;
        result.record = std::move(record);
        return result;
    }
    return decodeAnyOrder(bytes);
}

bool decode(std::span<const std::uint8_t> bytes, SavedGameData& into, std::string& error) {
    if (detail::readInOrder(bytes, into)) return true;
    DecodeResult result = decodeAnyOrder(bytes);
    if (!result.ok()) {
        error = std::move(result.error);
        return false;
    }
    into = std::move(*result.record);
    return true;
}

DecodeResult decodeAnyOrder(std::span<const std::uint8_t> bytes) { return detail::readAnyOrder(bytes); }

}  // namespace Core::Utilities::Nrbf
