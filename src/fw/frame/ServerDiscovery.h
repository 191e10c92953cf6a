#pragma once
// The root frame's server-discovery face over its conductor: set up with a
// responder client, queried with the configured transport choice, released
// after the standby query and at shutdown. Main thread only.
#include <string_view>

#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/util/Conductor.h"

namespace dravel::fw::frame {

class ServerDiscovery {
public:
    explicit ServerDiscovery(util::Conductor& conductor);

    void setupServerQuery(responder::ResponderCommon& client);
    // Reads "conductor_force_tcp_mode" (engine section) for every query.
    int queryServer(std::string_view query, ServerQueryResult& result);
    void cancelServerQuery();

private:
    util::Conductor& conductor_;
};

} // namespace dravel::fw::frame
