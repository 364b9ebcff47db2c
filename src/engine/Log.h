// The engine's log: plain info and error lines, echoed to stderr (unless muted)
// and readable by tests through a capture.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void info(std::string_view text);
    static void error(std::string_view text);

    // Echo of every line to stderr; on by default, the front ends and tests may mute it.
    static void setEcho(bool on);

    // While a capture lives, every line is also kept in it (captures nest; each sees the
    // lines written during its own lifetime).
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        const std::vector<LogLine>& lines() const { return lines_; }
        // True when some line contains the text.
        bool contains(std::string_view text) const;
        bool containsError(std::string_view text) const;
        void clear() { lines_.clear(); }

    private:
        friend class Log;
        std::vector<LogLine> lines_;
    };

private:
    static void write(LogLevel level, std::string_view text);
};

}  // namespace engine
