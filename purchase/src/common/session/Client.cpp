// The client object: its log, its account and the account's key, the store
// access.
#include "purchase/Client.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "dravel/fw/util/MD5.h"
#include "purchase/CipherConstants.h"
#include "purchase/IPurchaseApplication.h"
#include "purchase/Print.h"
#include "purchase/Socket.h"
#include "TaskQueue.h"

namespace purchase {

namespace {

constexpr std::size_t kLogBufferSize = 1024;
// With no store access registered the build names the store table's null
// platform.
constexpr int kNullStorePlatform = 9;

bool allZero(const std::uint8_t* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

bool isAccountAbsent(const AccountRecord& record)
{
    // One nonzero byte in either the id or the digest makes the record present; keyData has no
    // say.
    return allZero(record.accountId, sizeof record.accountId) &&
           allZero(record.accountDigest, sizeof record.accountDigest);
}

void accountDigestOf(const std::uint8_t accountId[kAccountIdSize], std::uint8_t out[16])
{
    // MD5 runs over the id and then the constant text. Changing the order or the text would make
    // records already stored fail checkAccountRecord.
    dravel::fw::MD5 context;
    dravel::fw::MD5::update(context, accountId, kAccountIdSize);
    dravel::fw::MD5::update(context, constants::kAccountCheckText, constants::kAccountCheckTextSize);
    dravel::fw::MD5::final(context, out);
}

bool checkAccountRecord(const AccountRecord& record)
{
    // The absent record is refused first, so a cleared account never reaches the digest
    // comparison. That comparison covers the id, not keyData.
    if (isAccountAbsent(record)) {
        return false;
    }
    std::uint8_t digest[16];
    accountDigestOf(record.accountId, digest);
    return std::memcmp(digest, record.accountDigest, sizeof digest) == 0;
}

Client::Client() : queue_(std::make_unique<session::TaskQueue>()), storePlatformIndex_(kNullStorePlatform) {}

// The host's shutdown stops the worker; one still running at exit (a host
// that never stopped it) is ended here, before its semaphore goes away.
Client::~Client()
{
    started_.store(false, std::memory_order_release);
    joinWorker();
}

Client& Client::instance()
{
    // Built on the first call, which the language makes thread-safe, and destroyed at exit, where
    // the destructor joins the worker.
    static Client client;
    return client;
}

void Client::log(const char* format, ...)
{
    char buffer[kLogBufferSize];
    va_list arguments;
    va_start(arguments, format);
    // Longer messages are cut to 1023 characters and a NUL.
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    LogSink sink;
    {
        // The sink is copied under the lock and called after its release, so a sink may itself log
        // or call setLogSink without deadlock.
        std::lock_guard lock(logMutex_);
        sink = logSink_;
    }
    if (sink) {
        sink(buffer);
    } else if (application_ != nullptr) {
        application_->printLog(buffer);
    } else {
        // The finished text goes through "%s" so that a percent sign in it is not read as a format
        // again.
        print("%s", buffer);
    }
}

void Client::setLogSink(LogSink sink)
{
    std::lock_guard lock(logMutex_);
    logSink_ = std::move(sink);
}

AccountRecord Client::account() const
{
    std::lock_guard lock(mutex_);
    return account_;
}

void Client::setAccount(const AccountRecord& record)
{
    std::lock_guard lock(mutex_);
    account_ = record;
}

void Client::clearAccountState()
{
    std::lock_guard lock(mutex_);
    account_ = AccountRecord{};
}

int Client::getPacketKey(const std::uint8_t* accountRecord, std::uint8_t* keyOut)
{
    {
        // This block releases the lock before log() below, whose sink may call account() or
        // another method that takes mutex_.
        std::lock_guard lock(mutex_);
        if (std::memcmp(accountRecord, account_.accountId, kAccountIdSize) == 0) {
            std::memcpy(keyOut, account_.keyData, kPayloadKeySize);
            return 0;
        }
    }
    log("********************* ERROR\n");
    // keyOut is written on failure too, so the caller is not left with the bytes of an earlier
    // key.
    std::memset(keyOut, 0, kPayloadKeySize);
    return -1;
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

} // namespace purchase
