// Installs the crash handler and crashes on purpose, for the crash tests.
//   dravel_crash_helper <developer 0|1> <directory> <fault|alloc|abort>
#include "orlet/OlCrashHandler.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {

// Its name marks it as an allocator frame, which the backtrace drops.
__attribute__((noinline)) void crash_helper_alloc_block()
{
    volatile std::uintptr_t address = 16;
    *reinterpret_cast<volatile int*>(address) = 0;
}

__attribute__((noinline)) void crash_helper_caller()
{
    crash_helper_alloc_block();
    std::puts("not reached");
}

__attribute__((noinline)) void crash_helper_run(const char* mode)
{
    if (std::strcmp(mode, "alloc") == 0) {
        crash_helper_caller();
    } else if (std::strcmp(mode, "abort") == 0) {
        std::abort();
    } else {
        orlet::OlCrashHandler::triggerCrash();
    }
    std::puts("not reached");
}

} // extern "C"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: dravel_crash_helper <developer 0|1> <directory> <fault|alloc|abort>\n", stderr);
        return 2;
    }
    const bool developer = std::strcmp(argv[1], "1") == 0;
    if (!orlet::OlCrashHandler::install(developer, argv[2], false)) {
        std::fputs("install failed\n", stderr);
        return 1;
    }
    crash_helper_run(argv[3]);
    return 1;
}
