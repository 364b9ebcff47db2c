// Whole-file writes that never leave a half-written file: the text goes to a
// temporary file beside the target, is flushed to the disk, and then renamed
// over the target, so a reader sees the old file or the new one.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// True on success; on failure the target is unchanged and error (when given)
// says why.
bool writeFileAtomically(const std::string& path, std::string_view contents, std::string* error = nullptr);

}  // namespace platform
