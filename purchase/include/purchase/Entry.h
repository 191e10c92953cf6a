#pragma once
// The library's free entry functions for the host: start and stop, the
// account's id text, forgetting the account, two small requests and the
// store platform's name.
#include <cstddef>
#include <cstdint>
#include <span>

#include "purchase/SocketStartup.h"

namespace purchase {

// Host start-up as the engine's standby sub-frame performs it: the memory
// pool, one reference of the socket layer (created with `socketLog` when
// missing), the permission mode of created files, the client's start, a
// 10 ms pause and the started mark. The standby sub-frame calls this once
// it exists; until then the host calls it directly.
void startLibrary(std::uint32_t permissionMode, tvnsock::LogCallback socketLog);
// Host shutdown: clears the started mark and releases the socket reference.
void stopLibrary();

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

// Request 54 with the names and values in order. kErrorTooManyValues above 24
// records (the client is not asked); otherwise the client's request pattern:
// -33 not started, -10 another request runs, 0 pending, then the result.
int sendNamedValues(std::span<const NamedValue> values);
// Request 90 with three texts kept to 31, 3 and 31 characters; the same
// pattern and codes.
int sendUserTexts(const char* first, const char* second, const char* third);

// "DMM" when the store access is the DMM one, else the name of the store
// platform index; "unknown" outside the table.
const char* getStorePlatformName();

} // namespace purchase
