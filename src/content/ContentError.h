// A shipped content file (the configuration or a string table) that cannot be
// used: missing, not parseable, or holding a value of the wrong kind. The game
// does not start on damaged content; the front ends print the message and
// exit 1.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace PassengerOrvellan {

class ContentError : public std::runtime_error {
public:
    // file: the path the resource resolved to (or its name when it resolved to
    // nothing); problem: what is wrong and where.
    ContentError(std::string file, std::string problem)
        : std::runtime_error(file + ": " + problem), file_(std::move(file)), problem_(std::move(problem)) {}

    const std::string& file() const { return file_; }
    const std::string& problem() const { return problem_; }

private:
    std::string file_;
    std::string problem_;
};

// A content text asset read whole, with the path it resolved to. A missing or
// unreadable asset throws a ContentError naming it.
struct ContentText {
    std::string path;
    std::string text;
};
ContentText ReadContentText(std::string_view resourceName);

}  // namespace PassengerOrvellan
