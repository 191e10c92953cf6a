/*
 * Turns frames into text lines, dropping allocator frames only until the first line is written.
 * One line that does not fit ends the listing for good.
 */
#include "BacktraceLines.h"

namespace orlet::crash {
namespace {

// Symbols of the allocator's own frames, which say nothing about the fault.
bool isAllocatorSymbol(const char* symbol)
{
    return symbol != nullptr && (containsText(symbol, "egMemory") || containsText(symbol, "egSystemMemory") ||
                                 containsText(symbol, "alloc"));
}

} // namespace

bool BacktraceLines::add(const OlCrashHandler::Frame& frame)
{
    if (stopped_) {
        return false;
    }
    // A frame without a symbol does not count as an allocator frame, so it is written and ends the
    // skipping too.
    if (!wroteLine_ && isAllocatorSymbol(frame.symbol)) {
        return true;
    }
    if (!appendLine(frame)) {
        text_.append("...\n");
        stopped_ = true;
        return false;
    }
    wroteLine_ = true;
    return true;
}

bool BacktraceLines::appendLine(const OlCrashHandler::Frame& frame)
{
    const std::size_t start = text_.length();
    bool ok = true;
    if (frame.symbol != nullptr && frame.file != nullptr) {
        ok = text_.append(frame.file) && text_.append("(") && text_.appendDecimal(frame.line) && text_.append(") : ");
    }
    // Address 0x401136 in main prints as "0x00401136 main + 0x1a"; longer addresses keep their
    // full width.
    ok = ok && text_.append("0x") && text_.appendHex(frame.address, 8);
    if (frame.symbol != nullptr) {
        ok = ok && text_.append(" ") && text_.append(frame.symbol) && text_.append(" + 0x") &&
             text_.appendHex(frame.displacement);
    }
    ok = ok && text_.append("\n");
    // Pieces before the failed one are already in the text; cutting back to the start leaves no
    // half line before "...".
    if (!ok) {
        text_.truncate(start);
    }
    return ok;
}

} // namespace orlet::crash
