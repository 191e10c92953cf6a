#pragma once
// The dump file's content: the Linux counterpart of a minidump without memory
// contents. Written inside the signal handler with write(2) only.
#include <csignal>
#include <cstddef>
#include <cstdint>

namespace orlet::crash {

// Writes the signal record, the registers of `context`, the backtrace text
// and the process's module map (/proc/self/maps) to `fd`.
void writeDumpFile(int fd, int signal, const siginfo_t* info, const void* context, const char* backtrace,
                   std::size_t backtraceLength);

// The instruction the signal interrupted, from the handler's context; 0 when
// unknown.
std::uintptr_t interruptedAddress(const void* context);

// "SIGSEGV" and the like for the handled signals; "signal" otherwise.
const char* signalName(int signal);

} // namespace orlet::crash
