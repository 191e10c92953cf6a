#pragma once
// The library's free entry functions for the host: start and stop, the
// account's id text, forgetting the account, two small requests and the
// store platform's name.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "purchase/SocketStartup.h"

namespace purchase {

class IPurchaseApplication;

// Host start-up as the engine's standby sub-frame performs it, once per
// process: the permission mode of created files from the application, one
// reference of the socket layer (created with `socketLog` when missing), the
// memory pool, the client as the packet layer's key access, the download
// piece size, the client's start-up, a 10 ms pause and the started mark.
void startLibrary(IPurchaseApplication* application, tvnsock::LogCallback socketLog);
// Whether startLibrary has run and stopLibrary has not.
bool isLibraryStarted();
// Host shutdown, only after startLibrary: stops the client's worker, closes
// its connection and releases the socket reference.
void stopLibrary();
// Bytes of one download piece (1024 once started).
int chunkSize();
// 512 after a failed first piece of a download, 1024 again after a complete one.
void setChunkSize(int bytes);

// The product configuration file of the offline application: the first path
// offered is kept in the library's 1024-byte buffer (longer paths are cut to
// 1023 bytes); later offers change nothing. Empty until one is offered.
void offerProductConfigPath(std::string_view path);
const char* productConfigPath();

// The empty text while the library is not started; otherwise the account's id
// text in a buffer of the calling thread that its next call overwrites.
const char* getUserIdText();

// Deletes the account file and zeroes the client's account state.
void clearAccount();

// One name and value of sendNamedValues; the name need not be terminated.
struct NamedValue {
    char name[8];
    std::int32_t value;
};
static_assert(sizeof(NamedValue) == 12);

inline constexpr int kErrorTooManyValues = -77;
inline constexpr std::size_t kMaxNamedValues = 24;

// Operation 54 with the names and values in order: the client's operation
// pattern (-33 session not open, -10 another operation runs, 0 pending, then
// the result); kErrorTooManyValues above 24 records.
int sendNamedValues(std::span<const NamedValue> values);
// Operation 90 (the profile) with three texts kept to 31, 3 and 31
// characters; the same pattern and codes.
int sendUserTexts(const char* first, const char* second, const char* third);

// "DMM" when the store access is the DMM one, else the name of the store
// platform index; "unknown" outside the table.
const char* getStorePlatformName();

} // namespace purchase
