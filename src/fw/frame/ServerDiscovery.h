#pragma once
// The root frame's server-discovery face: runs the conductor's query with the
// configured transport choice and cancels it at shutdown. Main thread only.
#include <string_view>

#include "dravel/fw/frame/ServerDiscoveryConductor.h"

namespace dravel::fw::frame {

class ServerDiscovery {
public:
    explicit ServerDiscovery(Conductor& conductor);

    // Reads "conductor_force_tcp_mode" (engine section) for every query.
    int queryServer(std::string_view query, ServerQueryResult& result);
    void cancelServerQuery();

private:
    Conductor& conductor_;
};

} // namespace dravel::fw::frame
