/*
 * Offers the library as free functions: starting and stopping it, the chunk size, the product
 * config path and questions about the account and store, the latter answered by the single Client.
 * Starting sets up permissions, sockets, the memory pool and the packet key access before the
 * application is initialised, and raises the started flag last. Functions that return text give
 * pointers to storage kept here, not copies.
 */
#include "purchase/Entry.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <span>

#include "purchase/Client.h"
#include "purchase/FileLayer.h"
#include "purchase/IPurchaseApplication.h"
#include "purchase/IdText.h"
#include "purchase/MemoryPool.h"

namespace purchase {

namespace {

// Indexed by Client::storePlatformIndex(), so the order is fixed; index 9 is "Null", the value a
// new Client starts with.
constexpr std::array<const char*, 11> kStorePlatformNames = {
    "AppStore", "GooglePlay", "Linux", "Windows", "OSX", "WinStoreApp", "DMM", "NintendoStore", "K-uV", "Null", "Steam",
};

constexpr int kChunkSize = 1024;

std::atomic<bool> gLibraryStarted{false};
// 0 until startLibrary() sets 1024, which also replaces a size set earlier.
std::atomic<int> gChunkSize{0};
// Main thread only, like the start-up.
std::array<char, 1024> gProductConfigPath{};

} // namespace

// Does nothing when the library is already started. The application must not be null, as its file
// mode is read first.
void startLibrary(IPurchaseApplication* application, tvnsock::LogCallback socketLog)
{
    if (gLibraryStarted.load(std::memory_order_acquire)) {
        return;
    }
    setPermissionMode(static_cast<std::uint32_t>(application->getFileMode()));
    tvnsock::startup(std::move(socketLog));
    initMemoryPool();
    Client& client = Client::instance();
    registerPacketEncryptKeyAccess(&client);
    gChunkSize.store(kChunkSize, std::memory_order_release);
    initialize(application);
    sleep10ms();
    gLibraryStarted.store(true, std::memory_order_release);
}

bool isLibraryStarted()
{
    return gLibraryStarted.load(std::memory_order_acquire);
}

void stopLibrary()
{
    // The exchange lets only one of several callers go on to the clean-up.
    if (!gLibraryStarted.exchange(false, std::memory_order_acq_rel)) {
        return;
    }
    Client::instance().stop();
    tvnsock::cleanup();
}

int chunkSize()
{
    return gChunkSize.load(std::memory_order_acquire);
}

void setChunkSize(int bytes)
{
    gChunkSize.store(bytes, std::memory_order_release);
}

// The first non-empty path wins and later offers are ignored. A path longer than 1023 bytes is
// cut.
void offerProductConfigPath(std::string_view path)
{
    if (gProductConfigPath[0] != '\0') {
        return;
    }
    const std::size_t length = std::min(path.size(), gProductConfigPath.size() - 1);
    std::memcpy(gProductConfigPath.data(), path.data(), length);
    gProductConfigPath[length] = '\0';
}

const char* productConfigPath()
{
    return gProductConfigPath.data();
}

// The text belongs to the calling thread and is overwritten by its next call. It is empty while
// the client is not started.
const char* getUserIdText()
{
    thread_local char text[kIdTextBufferSize];
    text[0] = '\0';
    const Client& client = Client::instance();
    if (client.isStarted()) {
        // The id text reads the account id and the digest's first byte.
        const AccountRecord account = client.account();
        std::uint8_t idAndDigest[32];
        std::memcpy(idAndDigest, account.accountId, kAccountIdSize);
        std::memcpy(idAndDigest + kAccountIdSize, account.accountDigest, 16);
        encodeIdText(std::span<const std::uint8_t, 32>(idAndDigest), text);
    }
    return text;
}

// Removes the saved file as well as the state in memory; the state is cleared whatever
// removeFile() returns.
void clearAccount()
{
    Client& client = Client::instance();
    char path[Client::kPathCapacity];
    client.getAccountFilePath(path);
    removeFile(path);
    client.clearAccountState();
}

const char* getStorePlatformName()
{
    const Client& client = Client::instance();
    // The DMM flag takes precedence over the platform index.
    if (client.hasDmmStoreAccess()) {
        return "DMM";
    }
    const int index = client.storePlatformIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= kStorePlatformNames.size()) {
        return "unknown";
    }
    return kStorePlatformNames[static_cast<std::size_t>(index)];
}

} // namespace purchase
