#pragma once
// The process-wide defaults every HTTP request reads. The first Http made
// creates them; they never change afterwards, so the getters read them
// without a lock. A getter called before any Http exists fails the assertion
// "instance" and answers the default.
#include <cstdint>
#include <string>

namespace dravel::fw::net {

class HttpCommonSettings {
public:
    // Called by the Http constructor; creates the settings once.
    static void ensureInstance();

    static bool getFailOnError();
    static std::int64_t getConnectTimeoutMs();
    static std::int64_t getLowSpeedTimeMs();
    // The whole request's time limit and the largest body a request keeps,
    // unless its kind sets its own.
    static std::int64_t getDeadlineMs();
    static std::uint64_t getMaxBodyBytes();
    static bool getTcpKeepAlive();
    static std::int64_t getTcpKeepIdleSec();
    static std::int64_t getTcpKeepIntervalSec();
    static bool getReuseConnection();
    static std::int64_t getDnsCacheTimeoutSec();
    static bool getHeaderInBody();
    static bool getFetchFileTime();
    static std::string getUserAgent();
    static bool getVerbose();
    static std::int64_t getReceiveBufferSize();
    static std::int64_t getMessageBufferSize();
    static std::int64_t getVerboseMessageBufferSize();
    static bool useDebugProxy();

    struct Impl;
};

} // namespace dravel::fw::net
