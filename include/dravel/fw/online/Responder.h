#pragma once
// The responder library's side of its clients: a client fills the settings
// record (the discovery server's host and the library's two ports) when the
// discovery client asks it to, and the library reads the record.
//
// Stand-in: the responder library plugs in here. Until it exists it only
// takes the record and keeps what it read, so the record's layout is the
// real one both ways.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace responder {

// Bytes 0-127: the host name, NUL-ended at byte 127 at the latest; bytes
// 128-131: the two 16-bit ports, little-endian.
constexpr std::size_t kSettingsHostBytes = 128;
constexpr std::size_t kSettingsRecordBytes = kSettingsHostBytes + 4;
using SettingsRecord = std::array<std::uint8_t, kSettingsRecordBytes>;

class ResponderClient {
public:
    virtual void fillResponderSettings(SettingsRecord& record) = 0;
    virtual ~ResponderClient() = default;
};

// What the library reads of a record.
struct Settings {
    std::string host;
    std::uint16_t firstPort = 0;
    std::uint16_t secondPort = 0;

    bool operator==(const Settings&) const = default;
};

Settings readSettings(const SettingsRecord& record);

// Takes the record `client` fills as the library's settings.
void configure(ResponderClient& client);
// The settings last taken; all empty before the first configure.
Settings currentSettings();

} // namespace responder
