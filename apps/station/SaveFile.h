// A save file named on the command line (station run --save, econ --save,
// save dump), read the one way every command reads it: the kind of the path
// first (a folder, a pipe or a device is refused before anything is read, so
// a FIFO never waits for a writer), then at most what a save can hold
// (/dev/zero is cut off at the limit), then decoded whole. Nothing on disk
// changes: a file that does not decode stays where it is.
#pragma once

#include <optional>
#include <string>

#include "progress/save/SavedGameData.h"

namespace station {

// The record in the file; std::nullopt with error set to a sentence that
// names the file and says why ("cannot read F: it is a folder", "F is not a
// readable save: ...").
std::optional<Core::Utilities::SavedGameData> readSaveFile(const std::string& path, std::string& error);

}  // namespace station
