#pragma once
// Stand-in for the remote debug bridge to the desktop debug tool. The real
// bridge (UDP bound to 127.0.0.1 only, datagrams from any other peer dropped,
// with its send and receive threads) plugs in here: when it is built, its
// constructor registers sendLog with the console sink (platform::setLogBridge)
// and its release clears that again. Until then the root frame's bridge object
// opens no socket, stops at once, and nothing is sent anywhere.
#include <cstdint>
#include <string>

namespace dravel::fw::debug {

class R2velManager {
public:
    // The root frame's bridge object: made in the first start-up step, stopped
    // and released in the shutdown steps.
    static R2velManager& createInstance();
    static R2velManager* getInstance();
    static void releaseInstance();

    // Whether a bridge to the desktop tool exists; always false until the
    // real bridge is built.
    static bool exists();

    // Sends one log line, tagged "[ERR]", "[WRN]" or "", to the desktop tool
    // when the bridge exists. Without a bridge the line is dropped.
    static void sendLog(const char* tag, const char* message);

    // Stand-in for the bridge's start: the real one answers true once its
    // send and direct receive/send threads run; there are none yet.
    bool startThreads() { return true; }
    // Stand-in for the resumable connect to the desktop tool: it records the
    // host and device serial it was given and answers connected. No socket
    // is opened (the real bridge binds to 127.0.0.1 only).
    bool connect(const std::string& hostName, const std::string& serial)
    {
        ++connectCalls_;
        hostName_ = hostName;
        serial_ = serial;
        return true;
    }
    int connectCalls() const { return connectCalls_; }
    const std::string& hostName() const { return hostName_; }
    const std::string& serial() const { return serial_; }

    // The port the desktop tool may connect to directly; 0 while no direct
    // connection is offered, which is always until the real bridge is built.
    std::uint16_t directPort() const { return 0; }

    void update(float /*seconds*/) {}
    // Resumable stop of the bridge's threads; non-zero when done.
    int doTerminate() { return 1; }

private:
    R2velManager() = default;

    int connectCalls_ = 0;
    std::string hostName_;
    std::string serial_;
};

} // namespace dravel::fw::debug
