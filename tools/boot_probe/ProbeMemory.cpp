/*
 * Gathers memory figures from the program's own counters, the C library and the kernel into one
 * line of text. memoryLine takes the allocator's snapshot, the GL backend's tally and mallinfo2's
 * figures, then statusKiB reads the kernel's numbers while the line is being formatted. Nothing is
 * printed or kept between calls; the caller gets the finished string. It relies on glibc and on
 * Linux's /proc.
 */
#include "ProbeMemory.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>

#include "game/app/krkrz/Renderer/GlBackend.h"
#include "orlet/OlMemory.h"
#include "orlet/OlTexture.h"

namespace boot_probe {
namespace {

// The KiB of a "Name:  N kB" line of /proc/self/status; 0 when absent.
unsigned long long statusKiB(const char* name)
{
    std::FILE* file = std::fopen("/proc/self/status", "r");
    if (file == nullptr) {
        return 0;
    }
    char line[256];
    unsigned long long value = 0;
    const std::size_t length = std::strlen(name);
    while (std::fgets(line, sizeof line, file) != nullptr) {
        // The colon must follow the name directly, so a name that merely begins a longer one does
        // not match: for "VmRSS" the length is 5 and line[5] has to be ':'.
        if (std::strncmp(line, name, length) == 0 && line[length] == ':') {
            // The conversion skips the blanks before the number and stops at the unit; if there is
            // no number, value stays 0.
            std::sscanf(line + length + 1, "%llu", &value);
            break;
        }
    }
    std::fclose(file);
    return value;
}

} // namespace

std::string memoryLine(int visit, unsigned long long rootFrame)
{
    const orlet::OlMemoryStatistics::Snapshot heap = orlet::OlMemoryProvider::getStatistics();
    const mirel::app::krkrz::GlObjectTally::Counts& gl = mirel::app::krkrz::GlBackend::current().liveObjects();
    // The C heap beside the counting allocator: the drivers' and the
    // libraries' own blocks, and what it keeps free without giving back.
    const struct mallinfo2 heapInfo = ::mallinfo2();
    char line[640];
    // The arguments must keep the order and types of the format: the casts fit %llu, while
    // heap.blocks goes to %u.
    std::snprintf(
        line, sizeof line,
        "memory at title %d: root frame %llu heap %llu bytes %u blocks gl textures %llu %llu bytes buffers "
        "%llu framebuffers %llu programs %llu gui textures %llu %llu bytes malloc %llu used %llu free %llu mapped "
        "rss %llu KiB peak %llu KiB",
        visit, rootFrame, static_cast<unsigned long long>(heap.bytes), heap.blocks,
        static_cast<unsigned long long>(gl.textures), static_cast<unsigned long long>(gl.textureBytes),
        static_cast<unsigned long long>(gl.buffers), static_cast<unsigned long long>(gl.framebuffers),
        static_cast<unsigned long long>(gl.programs),
        static_cast<unsigned long long>(orlet::dw::OlTexture::liveCount()),
        static_cast<unsigned long long>(orlet::dw::OlTexture::liveBytes()),
        static_cast<unsigned long long>(heapInfo.uordblks), static_cast<unsigned long long>(heapInfo.fordblks),
        static_cast<unsigned long long>(heapInfo.hblkhd), statusKiB("VmRSS"), statusKiB("VmHWM"));
    return line;
}

} // namespace boot_probe
