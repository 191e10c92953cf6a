#pragma once
// dvtool kuv ... --server S login-flow [--initialize] [--mail M] [--password
// P] [--wait-scale W]: the live-service client's login step machine run as
// the player runs it, against the server-client server S (its waits scaled
// by W), with the login dialog answered by M and P.
#include <cstddef>
#include <string>
#include <vector>

namespace dravel::fw::kuv {
class KuvManagerImpl;
}

namespace dvtool {

struct KuvLoginFlow {
    // The server-client session's data folder and server.
    std::string data;
    std::string server;
    bool initialize = false;
    std::string mail;
    std::string password;
    double waitScale = 1.0;
};

// Parses the words after "login-flow"; false on a word it does not know.
bool parseKuvLoginFlow(const std::vector<std::string>& words, std::size_t next, KuvLoginFlow& flow);

// Prints "dialog login" when the login form shows, "error C" for an error
// dialog (which ends the run), then "event NAME" with the login's result.
// The exit code: 0 for KUV_EVENT_SUCCESS or KUV_EVENT_CHANGE_ACCOUNT.
int runKuvLoginFlow(dravel::fw::kuv::KuvManagerImpl& client, const KuvLoginFlow& flow);

} // namespace dvtool
