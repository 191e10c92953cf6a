#include "purchase/Entry.h"

#include <array>

#include "purchase/Client.h"
#include "purchase/FileLayer.h"
#include "purchase/IdText.h"
#include "purchase/MemoryPool.h"

namespace purchase {

namespace {

constexpr std::array<const char*, 11> kStorePlatformNames = {
    "AppStore", "GooglePlay", "Linux", "Windows", "OSX", "WinStoreApp", "DMM", "NintendoStore", "K-uV", "Null", "Steam",
};

} // namespace

void startLibrary(std::uint32_t permissionMode, tvnsock::LogCallback socketLog)
{
    initMemoryPool();
    tvnsock::startup(std::move(socketLog));
    setPermissionMode(permissionMode);
    Client& client = Client::instance();
    client.start();
    sleep10ms();
    client.setStarted(true);
}

void stopLibrary()
{
    Client::instance().setStarted(false);
    tvnsock::cleanup();
}

const char* getUserIdText()
{
    thread_local char text[kIdTextBufferSize];
    text[0] = '\0';
    const Client& client = Client::instance();
    if (client.isStarted()) {
        encodeIdText(client.accountRecord(), text);
    }
    return text;
}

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
