/*
 * Routes messages through a stack of captures: g_capture is the top, and _previous links each
 * capture to the one below it. Write looks only at the top, so an outer capture gets nothing while
 * an inner one lives. Captures must end in the reverse order of their creation.
 */
#include "host/core/Log.h"

#include <cstdio>

#include "host/core/LogCapture.h"

namespace VellmoorApp::Host {

namespace {
LogCapture* g_capture = nullptr;
}

void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    if (g_capture) {
        // Copies the text, because the view need not outlive this call.
        g_capture->_entries.push_back({level, std::string(message)});
        return;
    }
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "%s: %.*s\n", level == LogLevel::Error ? "error" : "warning",
                 static_cast<int>(message.size()), message.data());
}

LogCapture::LogCapture() : _previous(g_capture) {
    g_capture = this;
}
LogCapture::~LogCapture() {
    g_capture = _previous;
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> out;
    for (const auto& e : _entries) {
        if (e.level == LogLevel::Error) {
            out.push_back(e.message);
        }
    }
    return out;
}

std::vector<std::string> LogCapture::Warnings() const {
    std::vector<std::string> out;
    for (const auto& e : _entries) {
        if (e.level == LogLevel::Warning) {
            out.push_back(e.message);
        }
    }
    return out;
}

}  // namespace VellmoorApp::Host
