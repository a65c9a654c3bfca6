#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace br {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// The debug log. Lines go to standard error (unless muted) and to every attached sink, in order.
// Process-wide: the game's single debug log, like the engine's console.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Returns an id for RemoveSink. Sinks run on the calling thread.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // When muted, lines reach the sinks only (scenario output keeps standard error quiet).
    static void SetEchoToStderr(bool echo);
};

// Collects log lines while it lives; tests and the scenario runner use it.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    // True when some line of that level contains the given text.
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    int id_;
    std::vector<Line> lines_;
};

} // namespace br
