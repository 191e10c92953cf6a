#pragma once
// The online service's server-discovery client the root frame owns.
// Stand-in: the online account work brings the real query (transport, the
// process-wide list of running queries). No discovery transport exists yet,
// so a query fails with kUnavailable and nothing is ever running.
#include <string>
#include <string_view>
#include <utility>

#include "dravel/fw/online/Responder.h"

namespace dravel::fw::frame {

// What a discovery query fills in.
struct ServerQueryResult {
    std::string address;
    int port = 0;
};

class Conductor {
public:
    static constexpr int kUnavailable = -1;

    virtual ~Conductor() = default;
    // Runs the discovery query `text`; the query's result code.
    virtual int query(std::string_view text, ServerQueryResult& result, bool forceTcp);
    // Ends the running query, if any, and marks the conductor stopped.
    virtual void cancel();
    bool isStopped() const { return stopped_; }

    // The discovery server's host name; the real query learns it.
    void setHostName(std::string host) { hostName_ = std::move(host); }
    const std::string& hostName() const { return hostName_; }
    // Has `client` fill the responder library's settings record (this host
    // and the library's ports) and hands the record to the library.
    void configureResponder(responder::ResponderClient& client) { responder::configure(client); }

private:
    std::string hostName_;
    bool stopped_ = false;
};

} // namespace dravel::fw::frame
