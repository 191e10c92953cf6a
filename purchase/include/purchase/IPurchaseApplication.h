#pragma once
// What the library asks of the application it runs in: version text, folders
// for its own files, the server address, identities, the time zone, a few
// switches and a log sink. The host hands the library one implementation at
// start-up and keeps it alive until the library has shut down.
//
// Text answers are copied into the caller's buffer of `size` bytes: at most
// size - 1 characters arrive, the rest of the buffer is zero-filled, and the
// last byte is always 0. A null buffer or a size below 1 receives nothing.
#include <cstdint>

namespace purchase {

class IPurchaseApplication {
public:
    virtual void getBaseVersion(char* buffer, int size) = 0;
    // The folder of the library's patch work files, ending in "/".
    virtual void getPatchWorkDirectory(char* buffer, int size) = 0;
    // Both point into the application and stay valid while it lives.
    virtual const char* getProjectName() = 0;
    virtual const char* getApplicationId() = 0;
    // The per-user data folder; the same text on every call.
    virtual void getUserDataDirectory(char* buffer, int size) = 0;
    virtual void getProductStringPath(char* buffer, int size) = 0;
    // Host, a colon and the port.
    virtual void getServerAddress(char* buffer, int size) = 0;
    // `text` is already formatted: it is logged unchanged, never as a format.
    virtual void printLog(const char* text) = 0;
    // The permission mode of files and folders the library creates.
    virtual int getFileMode() = 0;
    virtual int getUserValue() = 0;
    virtual bool isOfflineApplication() = 0;
    virtual bool isPlatformAccountMode() = 0;
    virtual bool isOwnProduct() = 0;
    virtual void getAuxiliaryId(char* buffer, int size) = 0;
    // The library asks with a size of 8.
    virtual void getServerEnvironment(char* buffer, int size) = 0;
    // The local offset from UTC as a signed decimal hhmm (UTC+9 gives 900).
    virtual int getTimeZoneOffset() = 0;
    virtual std::uint64_t getUserId() = 0;
    // 0 while no store client runs.
    virtual std::uint32_t getStoreApplicationId() = 0;
    virtual bool isTextAccepted(const char* text) = 0;
    virtual void setAnalyticsContentId(const char* id) = 0;
    // The library's overlay opened (true) or closed (false).
    virtual void onOverlayShown(bool shown) = 0;
    virtual ~IPurchaseApplication() = default;
};

} // namespace purchase
