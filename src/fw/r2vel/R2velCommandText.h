#pragma once
// How the bridge's command handlers read the tool's bodies: the connect
// request's serial and port overrides, TAB-separated fields and the decimal
// numbers inside them. Pure functions on bytes, so the fuzz harness reaches
// them without a bridge.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dravel::fw::debug {

struct ConnectBody {
    std::string serial;
    // The texts as the tool sent them; the handshake turns them into ports
    // and ignores values outside 1..65535.
    std::string recvPort;
    std::string logPort;
};

// The serial runs to its NUL (or the body's end); after the NUL an optional
// "recvport=<value>", then, only after the "," that ended it,
// "logport=<value>". A value runs to the next "," or the end of the text.
ConnectBody parseConnectBody(const std::uint8_t* body, std::int32_t size);

// The text split at every TAB; an empty field between two TABs or before the
// first stays, a TAB at the very end adds none.
std::vector<std::string> splitTabFields(std::string_view text);

// Optional blanks, an optional sign, then digits up to the first other
// character; 0 without digits, clamped to the 32-bit range.
std::int32_t readFieldInteger(std::string_view field);

} // namespace dravel::fw::debug
