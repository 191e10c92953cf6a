#pragma once
// While one is alive on a thread, the program-wide operator new leaves the
// blocks asked for on that thread to the C heap, uncounted by
// OlMemoryProvider: for a system library's start-up inside a call of ours
// (the GL driver's shader compiler registering its tables as the driver
// loads), whose memory is the library's for the life of the process. Blocks
// that other modules' own code asks for are never counted; this covers what
// they ask for through the program's copies of the standard library's
// templates.
#include <cstdint>

namespace orlet {

// A block laid out as OlMemoryProvider::allocate lays it out, so that its
// deallocate frees it, but left out of the count; null as allocate gives it.
void* allocateUncounted(std::uint64_t size, std::int32_t alignment);

class OlUncountedScope {
public:
    OlUncountedScope();
    ~OlUncountedScope();
    OlUncountedScope(const OlUncountedScope&) = delete;
    OlUncountedScope& operator=(const OlUncountedScope&) = delete;

    static bool isActive();
};

} // namespace orlet
