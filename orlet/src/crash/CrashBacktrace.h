#pragma once
// Capturing and symbolising the crashing thread's stack inside the signal
// handler. Symbols come from backtrace_symbols_fd, which writes without
// allocating; its line for each address goes through a pipe opened at
// install time and is read back into a fixed buffer.
#include <cstddef>
#include <cstdint>

namespace orlet::crash {

// Opens the pipe and loads the unwinder (its first use may allocate).
// False when the pipe cannot be made; the backtrace is then unsymbolised.
bool prepareBacktrace();

// Writes ">>> BACKTRACE >>>\n", at most OlCrashHandler::kMaxFrames frames
// and "<<< BACKTRACE <<<\n" into `buffer`; returns the length. The frames
// start at `interruptedAt` (the faulting instruction) when the stack holds
// it, else after the OlCrashHandler::kSkippedFrames innermost ones.
std::size_t captureBacktrace(char* buffer, std::size_t size, std::uintptr_t interruptedAt);

} // namespace orlet::crash
