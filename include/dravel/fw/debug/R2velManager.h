#pragma once
// Stand-in for the remote debug bridge to the desktop debug tool. The real
// bridge (UDP bound to 127.0.0.1, with its send and receive threads) plugs in
// here: when it is built, its constructor registers sendLog with the console
// sink (platform::setLogBridge) and its release clears that again. Until then
// no bridge exists and nothing is sent anywhere.
namespace dravel::fw::debug {

class R2velManager {
public:
    // Whether a bridge exists; always false until the real bridge is built.
    static bool exists();

    // Sends one log line, tagged "[ERR]", "[WRN]" or "", to the desktop tool
    // when the bridge exists. Without a bridge the line is dropped.
    static void sendLog(const char* tag, const char* message);
};

} // namespace dravel::fw::debug
