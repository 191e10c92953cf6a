#pragma once
// dvtool kuv ... socket TOKEN ACTION N: the live-service client's JSON-RPC
// connection opened with TOKEN, its greeting read, then one action.
#include <chrono>
#include <functional>
#include <string>

namespace dravel::fw::kuv {
class KuvManagerImpl;
}

namespace dvtool {

struct KuvSocketAction {
    std::string token;
    // "create-room" (N members) or "events" (wait for N events).
    std::string name;
    int count = 0;
};

bool isKuvSocketAction(const std::string& name);

// Steps the client once a frame until `done`; false after `limit`.
bool stepKuvUntil(dravel::fw::kuv::KuvManagerImpl& client, const std::function<bool()>& done,
                  std::chrono::seconds limit);

// Prints "connect C" when the connection fails; "callback C" and "rooms R"
// after create-room; "event NAME" for each event. The exit code: 0 when the
// action came through.
int runKuvSocket(dravel::fw::kuv::KuvManagerImpl& client, const KuvSocketAction& action);

} // namespace dvtool
