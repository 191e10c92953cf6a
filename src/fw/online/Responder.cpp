/*
 * Turns a client's fixed-size settings record into a host and two ports and keeps the latest set
 * for the process. configure fills and parses the record before it takes g_mutex, so the client's
 * callback does not run under the lock; currentSettings returns a copy.
 */
#include "dravel/fw/online/Responder.h"

#include <cstring>
#include <mutex>

namespace responder {
namespace {

std::mutex g_mutex;
Settings g_settings;

std::uint16_t readLittleEndian16(const SettingsRecord& record, std::size_t offset)
{
    return static_cast<std::uint16_t>(record[offset] | record[offset + 1] << 8);
}

} // namespace

Settings readSettings(const SettingsRecord& record)
{
    Settings settings;
    const auto* host = reinterpret_cast<const char*>(record.data());
    // A host that fills its whole area has no terminator, hence the bounded length.
    settings.host.assign(host, ::strnlen(host, kSettingsHostBytes));
    settings.firstPort = readLittleEndian16(record, kSettingsHostBytes);
    settings.secondPort = readLittleEndian16(record, kSettingsHostBytes + 2);
    return settings;
}

void configure(ResponderClient& client)
{
    SettingsRecord record{};
    client.fillResponderSettings(record);
    const Settings settings = readSettings(record);
    std::lock_guard lock(g_mutex);
    g_settings = settings;
}

Settings currentSettings()
{
    std::lock_guard lock(g_mutex);
    return g_settings;
}

} // namespace responder
