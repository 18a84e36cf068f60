#pragma once
// Collects log entries while it lives (tests). Captures nest; the newest one receives entries.
#include <string>
#include <vector>

#include "host/core/Log.h"

namespace VellmoorApp::Host {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    std::vector<std::string> Errors() const;
    std::vector<std::string> Warnings() const;
    void Clear() { _entries.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> _entries;
    LogCapture* _previous;
};

}  // namespace VellmoorApp::Host
