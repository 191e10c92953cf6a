#pragma once
// The backtrace's frame lines, written one frame at a time so the handler
// can symbolise each address into one shared buffer just before it is used.
#include "orlet/OlCrashHandler.h"

#include "CrashText.h"

namespace orlet::crash {

class BacktraceLines {
public:
    explicit BacktraceLines(CrashText& text) : text_(text) {}

    // Adds the line of `frame` (or skips it while only allocator frames have
    // come). False once the text is full: "...\n" has then been written, when
    // it fitted, and nothing more is added.
    bool add(const OlCrashHandler::Frame& frame);

private:
    bool appendLine(const OlCrashHandler::Frame& frame);

    CrashText& text_;
    bool wroteLine_ = false;
    bool stopped_ = false;
};

} // namespace orlet::crash
