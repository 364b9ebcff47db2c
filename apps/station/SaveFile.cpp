/*
 * Reads a file up to the save manager's own size limit and decodes its bytes, stopping at the
 * first step that fails and passing its reason on behind the path.
 */
#include "SaveFile.h"

#include "platform/RegularFile.h"
#include "progress/save/NrbfCodec.h"
#include "progress/save/SaveLoadManager.h"

namespace station {

std::optional<Core::Utilities::SavedGameData> readSaveFile(const std::string& path, std::string& error) {
    const auto file = platform::RegularFile::read(path, Core::Utilities::SaveLoadManager::kMaxFileBytes);
    if (!file.ok()) {
        error = "cannot read " + path + ": " + file.error;
        return std::nullopt;
    }
    auto result = Core::Utilities::Nrbf::decode(file.bytes);
    if (!result.ok()) {
        error = path + " is not a readable save: " + result.error;
        return std::nullopt;
    }
    // The record is a member of result, which a plain return would copy.
    return std::move(result.record);
}

}  // namespace station
