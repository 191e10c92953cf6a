// Opens arbitrary bytes as a received server packet. An accepted packet must
// have a total equal to its size and at least a header.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "purchase/Packet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exactly the received bytes, so any read past them is caught.
    std::vector<std::uint8_t> packet(data, data + size);
    const int result = purchase::openPacket(packet.data(), packet.size());
    if (result == 0) {
        const std::uint32_t total = (std::uint32_t(packet[20]) << 24) | (std::uint32_t(packet[21]) << 16) |
                                    (std::uint32_t(packet[22]) << 8) | packet[23];
        if (total != size || size < purchase::kPacketHeaderSize) {
            std::abort();
        }
    } else if (result < purchase::kPacketNoKey || result > purchase::kPacketTooLarge) {
        std::abort();
    }
    return 0;
}
