#pragma once
// The framework's negative 32-bit error codes, shared by the file layer, the
// pack reader, the save database and the sockets. Other areas add their own
// codes to this namespace in their headers.
#include <cstdint>

namespace dravel::fw::util::ErrorCode {

// Any system error without a code of its own (file not found, access denied...).
inline constexpr int32_t kUnknown = -11200;
// A rename or move failed, whatever the system's reason.
inline constexpr int32_t kRenameFailed = -11333;
// A directory could not be opened for listing.
inline constexpr int32_t kDirectoryOpenFailed = -11502;

// Server results keep their code inside this range; everything else folds to
// kServerGeneric.
inline constexpr int32_t kServerFirst = -12023;
inline constexpr int32_t kServerLast = -12001;
inline constexpr int32_t kServerGeneric = -12002;

// The code for one errno value.
int32_t fromErrno(int error);
// The code for the calling thread's errno; call it right after the failing
// call, before anything else can change errno.
int32_t fromLastError();
// A result in [kServerFirst, kServerLast] unchanged, anything else kServerGeneric.
int32_t normalizeServerError(int32_t code);

} // namespace dravel::fw::util::ErrorCode
