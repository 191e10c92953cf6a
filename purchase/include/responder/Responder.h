#pragma once
// Who tells a discovery context where the server is: a client fills the
// configuration record (host and port range) when the conductor sets up.
#include <cstdint>

namespace responder {

inline constexpr std::uint32_t kHostBytes = 128;

// Host NUL-terminated within its 128 bytes; both ports of the range included.
struct Configuration {
    char host[kHostBytes] = {};
    std::uint16_t portlow = 0;
    std::uint16_t porthigh = 0;
};

class ResponderCommon {
public:
    ResponderCommon() = default;
    ResponderCommon(const ResponderCommon&) = delete;
    ResponderCommon& operator=(const ResponderCommon&) = delete;
    virtual ~ResponderCommon() = default;

    // Writes `text` to standard output as it stands.
    virtual void log(const char* text);
    // The library's own default: "localhost", ports 51515 to 51522.
    virtual void configure(Configuration& configuration);
};

// What the engine's discovery users derive from.
class ResponderClient : public ResponderCommon {};

} // namespace responder
