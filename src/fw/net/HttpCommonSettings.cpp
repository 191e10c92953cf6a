/*
 * Holds the process-wide defaults that HTTP requests start from. The values live in one constant
 * object, published through an atomic pointer by ensureInstance; the getters read through that
 * pointer without a lock. ensureInstance has to run before the first getter, and the Http
 * constructor sees to that.
 */
#include "dravel/fw/net/HttpCommonSettings.h"

#include <atomic>
#include <mutex>

#include "dravel/fw/util/Assert.h"

namespace dravel::fw::net {

// The initialisers are the values in force, since the only instance is a const object and nothing
// here changes it. Each new Http copies some of them; the others are read whenever a request is
// configured.
struct HttpCommonSettings::Impl {
    bool failOnError = true;
    // 300000 ms is five minutes.
    std::int64_t connectTimeoutMs = 300000;
    std::int64_t lowSpeedTimeMs = 0;
    // A peer that trickles bytes would otherwise hold a request for ever.
    std::int64_t deadlineMs = 300000;
    // Bodies are kept whole in memory.
    std::uint64_t maxBodyBytes = 64ull << 20;
    bool tcpKeepAlive = true;
    std::int64_t tcpKeepIdleSec = 60;
    std::int64_t tcpKeepIntervalSec = 60;
    bool reuseConnection = true;
    std::int64_t dnsCacheTimeoutSec = 60;
    bool headerInBody = false;
    bool fetchFileTime = true;
    std::string userAgent = "dravel";
    bool verbose = true;
    // 1048576 bytes is 1 MiB.
    std::int64_t receiveBufferSize = 1048576;
    std::int64_t messageBufferSize = 1024;
    std::int64_t verboseMessageBufferSize = 4096;
    bool useDebugProxy = false;
};

namespace {

std::mutex sInstanceMutex;
// Never replaced once set, so readers need no lock.
std::atomic<const HttpCommonSettings::Impl*> sInstance{nullptr};

// Built on the first call; the language makes that initialisation safe between threads.
const HttpCommonSettings::Impl& settingsStorage()
{
    static const HttpCommonSettings::Impl impl;
    return impl;
}

// The acquire load pairs with the release store in ensureInstance, so a reader that sees the
// pointer also sees the finished values. If the assertion lets a null through, the same storage is
// used directly.
const HttpCommonSettings::Impl& settings()
{
    const HttpCommonSettings::Impl* instance = sInstance.load(std::memory_order_acquire);
    DRAVEL_ASSERT(instance);
    return instance != nullptr ? *instance : settingsStorage();
}

} // namespace

// May be called any number of times: the first call publishes the pointer, later ones leave it as
// it is. A relaxed load is enough under the mutex, because the only store happens under it too.
void HttpCommonSettings::ensureInstance()
{
    std::lock_guard lock(sInstanceMutex);
    if (sInstance.load(std::memory_order_relaxed) == nullptr) {
        sInstance.store(&settingsStorage(), std::memory_order_release);
    }
    DRAVEL_ASSERT(sInstance);
}

bool HttpCommonSettings::getFailOnError()
{
    return settings().failOnError;
}
std::int64_t HttpCommonSettings::getConnectTimeoutMs()
{
    return settings().connectTimeoutMs;
}
std::int64_t HttpCommonSettings::getLowSpeedTimeMs()
{
    return settings().lowSpeedTimeMs;
}
std::int64_t HttpCommonSettings::getDeadlineMs()
{
    return settings().deadlineMs;
}
std::uint64_t HttpCommonSettings::getMaxBodyBytes()
{
    return settings().maxBodyBytes;
}
bool HttpCommonSettings::getTcpKeepAlive()
{
    return settings().tcpKeepAlive;
}
std::int64_t HttpCommonSettings::getTcpKeepIdleSec()
{
    return settings().tcpKeepIdleSec;
}
std::int64_t HttpCommonSettings::getTcpKeepIntervalSec()
{
    return settings().tcpKeepIntervalSec;
}
bool HttpCommonSettings::getReuseConnection()
{
    return settings().reuseConnection;
}
std::int64_t HttpCommonSettings::getDnsCacheTimeoutSec()
{
    return settings().dnsCacheTimeoutSec;
}
bool HttpCommonSettings::getHeaderInBody()
{
    return settings().headerInBody;
}
bool HttpCommonSettings::getFetchFileTime()
{
    return settings().fetchFileTime;
}
// Returns a copy, so the caller's string does not depend on the storage.
std::string HttpCommonSettings::getUserAgent()
{
    return settings().userAgent;
}
bool HttpCommonSettings::getVerbose()
{
    return settings().verbose;
}
std::int64_t HttpCommonSettings::getReceiveBufferSize()
{
    return settings().receiveBufferSize;
}
std::int64_t HttpCommonSettings::getMessageBufferSize()
{
    return settings().messageBufferSize;
}
std::int64_t HttpCommonSettings::getVerboseMessageBufferSize()
{
    return settings().verboseMessageBufferSize;
}
bool HttpCommonSettings::useDebugProxy()
{
    return settings().useDebugProxy;
}

} // namespace dravel::fw::net
