/*
 * Keeps the state of the one purchase client: the account record with its payload key, the
 * settings behind the account file path, the store access and a single running request. Most of it
 * is guarded by mutex_, while the started flag uses acquire and release operations. A request is
 * driven by polling: the first pollRequest() stores it, and later polls with the same command hand
 * it to the exchange until that returns something other than 0. The log sink and the exchange are
 * copied under the lock and called after it is released.
 */
#include "purchase/Client.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "purchase/Print.h"

namespace purchase {

namespace {

constexpr std::size_t kLogBufferSize = 1024;
// With no store access registered the build names the store table's null
// platform.
constexpr int kNullStorePlatform = 9;

} // namespace

Client::Client() : storePlatformIndex_(kNullStorePlatform) {}

// Built on the first call; the language makes that safe when several threads arrive at once.
Client& Client::instance()
{
    static Client client;
    return client;
}

// Leaves started_ alone. pollRequest() refuses work until setStarted(true) has been called.
void Client::start()
{
    clock_.start();
    registerPacketEncryptKeyAccess(this);
}

void Client::setStarted(bool started)
{
    started_.store(started, std::memory_order_release);
}

bool Client::isStarted() const
{
    return started_.load(std::memory_order_acquire);
}

void Client::setLogSink(LogSink sink)
{
    std::lock_guard lock(mutex_);
    logSink_ = std::move(sink);
}

void Client::log(const char* format, ...)
{
    char buffer[kLogBufferSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);

    // The sink is copied so that it runs without the lock held and may itself call the client.
    LogSink sink;
    {
        std::lock_guard lock(mutex_);
        sink = logSink_;
    }
    if (sink) {
        sink(buffer);
    } else {
        // Passed as an argument, not as the format, so a percent sign in the finished text is not
        // interpreted again.
        print("%s", buffer);
    }
}

// Record and key change under one lock, so getPacketKey() cannot pair a new account with the
// previous key.
void Client::setAccount(const AccountRecord& record, const PayloadKey& key)
{
    std::lock_guard lock(mutex_);
    account_ = record;
    payloadKey_ = key;
}

AccountRecord Client::accountRecord() const
{
    std::lock_guard lock(mutex_);
    return account_;
}

void Client::clearAccountState()
{
    std::lock_guard lock(mutex_);
    account_.fill(0);
    payloadKey_.fill(0);
}

// Gives out the key only when the leading account id bytes match the current account. Otherwise
// keyOut is zeroed and -1 returned, so the caller's buffer is filled either way.
int Client::getPacketKey(const std::uint8_t* accountRecord, std::uint8_t* keyOut)
{
    {
        std::lock_guard lock(mutex_);
        if (std::memcmp(accountRecord, account_.data(), kAccountIdSize) == 0) {
            std::memcpy(keyOut, payloadKey_.data(), kPayloadKeySize);
            return 0;
        }
    }
    // Called after the inner block has released the lock, because log() takes the same mutex.
    log("********************* ERROR\n");
    std::memset(keyOut, 0, kPayloadKeySize);
    return -1;
}

void Client::setAccountFileSettings(std::string dataRoot, std::string serverAddress)
{
    std::lock_guard lock(mutex_);
    dataRoot_ = std::move(dataRoot);
    serverAddress_ = std::move(serverAddress);
}

// Builds one file name per server. A port other than the default is added with five digits, so
// with "host:81" the name becomes "account.host_00081.dat", provided 81 is not the default.
void Client::getAccountFilePath(char (&path)[kPathCapacity]) const
{
    std::string root;
    std::string address;
    {
        std::lock_guard lock(mutex_);
        root = dataRoot_;
        address = serverAddress_;
    }
    // Folders lose a trailing separator before a name is appended.
    if (!root.empty() && (root.back() == '/' || root.back() == '\\')) {
        root.pop_back();
    }
    const std::size_t colon = address.find(':');
    // Without a colon, find() gives npos and substr() takes the whole address as the host.
    const std::string host = address.substr(0, colon);
    unsigned long port = 0;
    if (colon != std::string::npos) {
        // Text that is not a number gives 0, which is treated like the default port.
        port = std::strtoul(address.c_str() + colon + 1, nullptr, 10) & 0xFFFFu;
    }
    if (port != 0 && port != kDefaultPort) {
        std::snprintf(path, kPathCapacity, "%s/system/account.%s_%05lu.dat", root.c_str(), host.c_str(), port);
    } else {
        std::snprintf(path, kPathCapacity, "%s/system/account.%s.dat", root.c_str(), host.c_str());
    }
}

void Client::setStoreAccess(int platformIndex, bool dmm)
{
    std::lock_guard lock(mutex_);
    storePlatformIndex_ = platformIndex;
    dmmStoreAccess_ = dmm;
}

int Client::storePlatformIndex() const
{
    std::lock_guard lock(mutex_);
    return storePlatformIndex_;
}

bool Client::hasDmmStoreAccess() const
{
    std::lock_guard lock(mutex_);
    return dmmStoreAccess_;
}

void Client::setRequestExchange(RequestExchange exchange)
{
    std::lock_guard lock(mutex_);
    exchange_ = std::move(exchange);
}

int Client::readiness() const
{
    std::lock_guard lock(mutex_);
    return exchange_ ? 1 : kErrorNoExchange;
}

// Returns 0 while the request is pending and the exchange's own result once it ends. The payload
// is taken only by the poll that starts the request; later polls ignore the argument and use the
// stored copy.
int Client::pollRequest(int command, std::span<const std::uint8_t> payload)
{
    if (!isStarted()) {
        return kErrorNotStarted;
    }
    RequestExchange exchange;
    std::vector<std::uint8_t> queued;
    {
        std::lock_guard lock(mutex_);
        if (runningCommand_ == kIdle) {
            runningCommand_ = command;
            requestQueued_ = true;
            queuedPayload_.assign(payload.begin(), payload.end());
            return 0;
        }
        // Only one command runs at a time; another one is refused until this one ends or is
        // abandoned.
        if (runningCommand_ != command) {
            return kErrorBusy;
        }
        requestQueued_ = false;
        exchange = exchange_;
        // Command and payload leave the lock together, so a slow exchange does not block the other
        // methods.
        queued = std::move(queuedPayload_);
    }

    int result = kErrorNoExchange;
    if (exchange) {
        exchanging_ = true;
        result = exchange(command, queued);
        exchanging_ = false;
    } else {
        log("purchase::Client: request %d failed: no server session in this build\n", command);
    }

    std::lock_guard lock(mutex_);
    if (result == 0) {
        // Still running: keep the request for the next poll.
        queuedPayload_ = std::move(queued);
        return 0;
    }
    // A positive result also ends the request but leaves the last error as it was.
    if (result < 0) {
        lastError_ = result;
    }
    runningCommand_ = kIdle;
    queuedPayload_.clear();
    return result;
}

// Returns to idle, so the next pollRequest() with any command starts a new request.
void Client::abandonRequest()
{
    std::lock_guard lock(mutex_);
    runningCommand_ = kIdle;
    requestQueued_ = false;
    queuedPayload_.clear();
}

int Client::runningCommand() const
{
    std::lock_guard lock(mutex_);
    return runningCommand_;
}

int Client::queuedCount() const
{
    std::lock_guard lock(mutex_);
    return requestQueued_ ? 1 : 0;
}

// True only while the exchange callback is running, not while a request waits for its next poll.
bool Client::isBusy() const
{
    return exchanging_;
}

int Client::lastError() const
{
    std::lock_guard lock(mutex_);
    return lastError_;
}

} // namespace purchase
