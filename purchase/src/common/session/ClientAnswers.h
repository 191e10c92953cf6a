#pragma once
// Readers of the server's answers: each reads fixed offsets inside its
// command's payload (whose length the packet layer fixes) and copies texts
// bounded, whether they end in NUL or not. No size from the wire sizes
// anything here.
#include <cstddef>
#include <cstdint>
#include <string>

#include "purchase/Client.h"

namespace purchase::session {

inline constexpr std::size_t kVersionAnswerSize = 392;
inline constexpr std::size_t kStoreUrlSize = 256;
inline constexpr std::size_t kKeySize = 256;
inline constexpr std::size_t kKeysAnswerSize = 1024;
inline constexpr std::size_t kTokenAnswerSize = 1302;
inline constexpr std::size_t kAccountAnswerSize = 160;
inline constexpr int kMaxListedKeys = 4;

// A text field that need not end in NUL.
std::string fieldText(const std::uint8_t* field, std::size_t size);

struct VersionAnswer {
    std::string versions[4]; // app, base, minimum system, notice
    std::string storeUrl;    // at most 255 characters
    std::int64_t serverTime = 0;
};
VersionAnswer readVersionAnswer(const std::uint8_t* payload);

// 3 when the server's minimum system version is above the local one (both
// read as numbers), else 2, 1 or 4 for the first of base, app and notice whose
// local text sorts before the server's, else 0.
int versionStatus(const std::string (&local)[4], const std::string (&server)[4]);

// The account of an answer to 6, 68 or 74 (id, digest, key; extra 0); false
// when it fails its check.
bool readAccountAnswer(const std::uint8_t* payload, AccountRecord& record);

// min(count, 4) keys into keys[i] (256 bytes each, NUL-terminated); their number.
int readKeysAnswer(const std::uint8_t* payload, char** keys, int count);

// The token into destination (at most length - 1 characters and a NUL).
void readTokenAnswer(const std::uint8_t* payload, char* destination, int length);

// The length a stream answer announces in its 4 big-endian bytes, or
// Client::kErrorBadAnswer when it is above one packet.
int streamAnswerLength(const std::uint8_t prefix[4]);

} // namespace purchase::session
