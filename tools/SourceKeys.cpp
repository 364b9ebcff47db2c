/*
 * Collects text keys by searching the raw bytes of source files, without parsing C++, so a quoted
 * key inside a comment counts too. Scan first gathers and sorts the paths below all the folders,
 * then reads each file whole and searches it for the quoted prefix. The sort fixes the order in
 * which keys are first found, as directory iteration promises none.
 */
#include "tools/SourceKeys.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>

namespace station::tools {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kQuotedPrefix = "\"text_";
constexpr std::string_view kSourceExtensions[] = {".cpp", ".h", ".hpp", ".cc"};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return std::find(std::begin(kSourceExtensions), std::end(kSourceExtensions), ext) != std::end(kSourceExtensions);
}

// The source files below the folders, in path order.
std::vector<fs::path> sourcesBelow(const std::vector<fs::path>& folders) {
    std::vector<fs::path> files;
    for (const fs::path& folder : folders) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) continue;
        // An error ends the walk of this folder without throwing; what was found so far is kept.
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec) && isSource(it->path())) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<std::string> SourceKeys::Scan(const std::vector<fs::path>& folders) {
    std::vector<std::string> keys;
    std::set<std::string, std::less<>> seen;
    for (const fs::path& file : sourcesBelow(folders)) {
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;
        std::ostringstream buffer;
        buffer << in.rdbuf();
        const std::string text = buffer.str();
        for (std::size_t at = text.find(kQuotedPrefix); at != std::string::npos;
             at = text.find(kQuotedPrefix, at + 1)) {
            std::size_t end = at + kQuotedPrefix.size();
            while (end < text.size() && isDigit(text[end])) ++end;
            // At least one digit, then the closing quote. For "text_12" at 0 the digits start at 6
            // and end is 8, so substr(1, 7) gives text_12; "text_" and "text_12b" are passed over.
            if (end > at + kQuotedPrefix.size() && end < text.size() && text[end] == '"') {
                const std::string_view key = std::string_view(text).substr(at + 1, end - at - 1);
                if (seen.insert(std::string(key)).second) keys.emplace_back(key);
            }
        }
    }
    return keys;
}

}  // namespace station::tools
