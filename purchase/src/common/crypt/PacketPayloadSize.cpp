// Payload length of each command code.
#include "purchase/Packet.h"
#include "dravel/fw/util/BigEndian.h"

namespace purchase {

namespace {

namespace be = dravel::fw::be;

// The highest code with an entry in the table below; anything above it has no payload.
constexpr std::uint32_t kLastCommand = 125;

// Codes that share a size share a return, and neighbouring codes can differ widely: 68 takes 16
// bytes, 69 takes 160.
std::uint32_t fixedPayloadSize(std::uint32_t command)
{
    switch (command) {
    case 5:
    case 6:
    case 25:
    case 38:
    case 84:
    case 102:
    case 104:
    case 106:
    case 114:
        return 4;
    case 4:
    case 13:
    case 46:
    case 49:
    case 79:
    case 94:
    case 108:
    case 122:
    case 125:
        return 8;
    case 18:
    case 31:
    case 32:
    case 68:
    case 124:
        return 16;
    case 36:
    case 52:
    case 56:
        return 20;
    case 78:
        return 24;
    case 20:
    case 22:
    case 58:
    case 61:
    case 93:
        return 32;
    case 44:
    case 47:
    case 88:
        return 40;
    case 34:
        return 48;
    case 8:
        return 68;
    case 40:
        return 84;
    case 26:
    case 28:
    case 29:
    case 39:
        return 96;
    case 10:
        return 128;
    case 120:
        return 132;
    case 112:
        return 152;
    case 7:
    case 69:
    case 75:
        return 160;
    case 33:
    case 100:
        return 164;
    case 62:
        return 196;
    case 11:
    case 12:
    case 66:
    case 70:
    case 72:
    case 74:
        return 256;
    case 14:
        return 280;
    case 63:
        return 292;
    case 54:
    case 64:
    case 80:
        return 320;
    case 43:
        return 336;
    case 9:
        return 392;
    case 53:
        return 404;
    case 23:
    case 37:
        return 512;
    case 17:
    case 109:
        return 516;
    case 90:
        return 584;
    case 101:
    case 105:
    case 107:
        return 732;
    case 57:
        return 808;
    case 77:
        return 1024;
    case 92:
        return 1056;
    case 118:
    case 119:
        return 1300;
    // Sizes are not all multiples of 4, so callers cannot assume an aligned payload end.
    case 85:
        return 1302;
    case 82:
        return 1308;
    // Reached by codes up to 125 without an entry, such as 0 or 16. A new command needs its own
    // case, or it will be sized as one byte.
    default:
        return 1;
    }
}

} // namespace

// Reads `payload` only for commands 15, 24 and 35, and there it must still be in plain form. The
// result is not limited here; sealPacket() compares it with the packet maximum.
std::uint64_t packetPayloadSize(const std::uint8_t* payload, std::uint32_t command)
{
    // Size 0 makes sealPacket() build a packet of the header alone.
    if (command > kLastCommand) {
        return 0;
    }
    // Computed in 64 bits: the embedded length is the sender's and may be
    // anything.
    switch (command) {
    case 15:
        // An embedded length of 10 gives 44. For 0xFFFFFFFF the result is 4294967329; in 32 bits
        // it would wrap to 33 and pass the caller's limit.
        return 34 + std::uint64_t(be::get32(payload));
    // Here the length sits 8 bytes into the payload, so 12 bytes must be readable; a length of 100
    // gives 126.
    case 24:
        return 26 + std::uint64_t(be::get32(payload + 8));
    case 35:
        return 42 + std::uint64_t(be::get32(payload));
    default:
        return fixedPayloadSize(command);
    }
}

} // namespace purchase
