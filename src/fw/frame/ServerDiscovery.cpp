#include "fw/frame/ServerDiscovery.h"

#include "dravel/fw/config/DravelConfig.h"

namespace dravel::fw::frame {

ServerDiscovery::ServerDiscovery(Conductor& conductor) : conductor_(conductor) {}

int ServerDiscovery::queryServer(std::string_view query, ServerQueryResult& result)
{
    const bool forceTcp = util::DravelConfig::getBool("conductor_force_tcp_mode", false);
    return conductor_.query(query, result, forceTcp);
}

void ServerDiscovery::cancelServerQuery()
{
    conductor_.cancel();
}

} // namespace dravel::fw::frame
