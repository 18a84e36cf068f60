#pragma once
// The host log: warnings and errors for developers. Goes to stderr unless a LogCapture listens.
#include <string>
#include <string_view>

namespace VellmoorApp::Host {

enum class LogLevel { Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

class Log {
public:
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
};

}  // namespace VellmoorApp::Host
