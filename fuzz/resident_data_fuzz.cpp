// Reads arbitrary bytes as a resident data file's header and touches every
// byte of every entry it accepts: under the sanitizers a range outside the
// bytes shows up, and a header that claims one is trapped here.
#include <cstddef>
#include <cstdint>

#include "dravel/fw/frame/ResidentData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const dravel::fw::frame::ResidentHeader header = dravel::fw::frame::parseResidentHeader(data, size);
    if (!header.complete) {
        if (!header.entries.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    if (header.dataStart > size) {
        __builtin_trap();
    }
    volatile std::uint8_t sink = 0;
    for (const auto& entry : header.entries) {
        if (entry.offset > size - header.dataStart || entry.size > size - header.dataStart - entry.offset) {
            __builtin_trap();
        }
        const std::uint8_t* bytes = data + header.dataStart + entry.offset;
        for (std::size_t i = 0; i < entry.size; ++i) {
            sink = sink ^ bytes[i];
        }
    }
    return 0;
}
