/*
 * Passes set-up, queries and release on to a conductor it refers to but does not own, so the
 * conductor must outlive it.
 */
#include "fw/frame/ServerDiscovery.h"

#include <string>

#include "dravel/fw/config/DravelConfig.h"

namespace dravel::fw::frame {

ServerDiscovery::ServerDiscovery(util::Conductor& conductor) : conductor_(conductor) {}

void ServerDiscovery::setupServerQuery(responder::ResponderCommon& client)
{
    conductor_.setup(client);
}

int ServerDiscovery::queryServer(std::string_view query, ServerQueryResult& result)
{
    const bool forceTcp = util::DravelConfig::getBool("conductor_force_tcp_mode", false);
    // A string_view need not end in a null character, so a temporary string supplies one and lives
    // until the call returns.
    return conductor_.query(std::string(query).c_str(), result.answer, forceTcp);
}

void ServerDiscovery::cancelServerQuery()
{
    conductor_.release();
}

} // namespace dravel::fw::frame
