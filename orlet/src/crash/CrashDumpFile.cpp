/*
 * Writes a crash record to an open descriptor in a fixed order: signal header, registers when
 * there is a context, backtrace, memory map. Each piece is formatted in a small stack buffer and
 * written at once, so nothing is allocated and earlier sections are already handed to the kernel
 * if a later step fails. The program counter can also be read on its own from the same kind of
 * context.
 */
#include "CrashDumpFile.h"

#include "CrashText.h"

#include <fcntl.h>
#include <sys/ucontext.h>
#include <unistd.h>

namespace orlet::crash {
namespace {

// The index is a gregs slot on x86-64, but a position in the local values array on AArch64.
struct RegisterName {
    const char* name;
    int index;
};

void writeRegisters(int fd, const void* context)
{
    // The longest line, such as "  eflags 0x" with 16 digits and a line feed, takes 28 characters.
    char line[96];
#if defined(__x86_64__)
    static constexpr RegisterName kRegisters[] = {
        {"rax", REG_RAX}, {"rbx", REG_RBX}, {"rcx", REG_RCX},    {"rdx", REG_RDX}, {"rsi", REG_RSI},
        {"rdi", REG_RDI}, {"rbp", REG_RBP}, {"rsp", REG_RSP},    {"r8", REG_R8},   {"r9", REG_R9},
        {"r10", REG_R10}, {"r11", REG_R11}, {"r12", REG_R12},    {"r13", REG_R13}, {"r14", REG_R14},
        {"r15", REG_R15}, {"rip", REG_RIP}, {"eflags", REG_EFL}, {"err", REG_ERR}, {"trapno", REG_TRAPNO},
        {"cr2", REG_CR2},
    };
    const auto* machine = &static_cast<const ucontext_t*>(context)->uc_mcontext;
    writeText(fd, "registers:\n");
    for (const RegisterName& reg : kRegisters) {
        CrashText text(line, sizeof line);
        text.append("  ");
        text.append(reg.name);
        text.append(" 0x");
        // The saved registers are signed; as unsigned, -1 prints as sixteen f digits.
        text.appendHex(static_cast<unsigned long long>(machine->gregs[reg.index]), 16);
        text.append("\n");
        writeAll(fd, text.data(), text.length());
    }
#elif defined(__aarch64__)
    const auto* machine = &static_cast<const ucontext_t*>(context)->uc_mcontext;
    writeText(fd, "registers:\n");
    // regs holds x0 to x30 only; sp, pc and pstate are separate fields and need the second loop.
    for (int i = 0; i < 31; ++i) {
        CrashText text(line, sizeof line);
        text.append("  x");
        text.appendDecimal(i);
        text.append(" 0x");
        text.appendHex(machine->regs[i], 16);
        text.append("\n");
        writeAll(fd, text.data(), text.length());
    }
    const RegisterName named[] = {{"sp", 0}, {"pc", 1}, {"pstate", 2}};
    // The order must match the indices in the table above.
    const unsigned long long values[] = {machine->sp, machine->pc, machine->pstate};
    for (const RegisterName& reg : named) {
        CrashText text(line, sizeof line);
        text.append("  ");
        text.append(reg.name);
        text.append(" 0x");
        text.appendHex(values[reg.index], 16);
        text.append("\n");
        writeAll(fd, text.data(), text.length());
    }
#else
    (void)line;
    (void)context;
    writeText(fd, "registers: not recorded on this architecture\n");
#endif
}

// Module paths and load addresses, so the backtrace's addresses can be
// symbolised later; the map lists regions, never their contents.
void writeModuleMap(int fd)
{
    // The heading goes out before the open, so a failed open leaves an empty section rather than
    // none.
    writeText(fd, "memory map:\n");
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0) {
        return;
    }
    char chunk[4096];
    ssize_t got;
    // Copying in chunks needs no knowledge of the map's size; end of file and a read error both
    // end the loop.
    while ((got = ::read(maps, chunk, sizeof chunk)) > 0) {
        writeAll(fd, chunk, static_cast<std::size_t>(got));
    }
    ::close(maps);
}

} // namespace

std::uintptr_t interruptedAddress(const void* context)
{
    // captureBacktrace takes 0 as unknown and then skips a fixed number of frames instead.
    if (context == nullptr) {
        return 0;
    }
    const auto* machine = &static_cast<const ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(machine->gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(machine->pc);
#else
    (void)machine;
    return 0;
#endif
}

// Returns literals because strsignal is not async-signal-safe.
const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

void writeDumpFile(int fd, int signal, const siginfo_t* info, const void* context, const char* backtrace,
                   std::size_t backtraceLength)
{
    // With all three decimal numbers at their widest the header takes 96 characters, so no append
    // is dropped.
    char line[160];
    CrashText header(line, sizeof line);
    header.append("signal: ");
    header.appendDecimal(signal);
    header.append(" (");
    header.append(signalName(signal));
    header.append(") code: ");
    header.appendDecimal(info != nullptr ? info->si_code : 0);
    header.append(" address: 0x");
    header.appendHex(reinterpret_cast<std::uintptr_t>(info != nullptr ? info->si_addr : nullptr), 16);
    header.append("\nthread: ");
    // This is the kernel's thread id, as listed under /proc/self/task, not a pthread_t.
    header.appendDecimal(::gettid());
    header.append("\n");
    writeAll(fd, header.data(), header.length());
    if (context != nullptr) {
        writeRegisters(fd, context);
    }
    writeAll(fd, backtrace, backtraceLength);
    writeModuleMap(fd);
}

} // namespace orlet::crash
