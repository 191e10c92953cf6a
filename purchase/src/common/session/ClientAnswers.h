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

// One answer to a piece request (command 15), read from an opened packet of
// `received` bytes: payload 0 data length, 4 piece index, 8 base offset, 16
// MD5 of the data, 32 the data.
struct PieceRequestShape {
    std::int64_t offset = 0; // base offset of the pieces
    int chunk = 0;           // bytes of a full piece
    int size = 0;            // bytes asked for in all (at most chunk x slots)
    int slots = 0;           // pieces chunkData has room for
};
enum class PieceVerdict {
    kTake,         // index and length name a piece the caller still misses
    kServerError,  // a negative status (ends the pass)
    kWrongCommand, // not command 15 (ends the pass)
    kHashError,    // the data's MD5 differs (ends the pass)
    kWrongOffset,  // another base offset (skipped)
    kWrongSize,    // a length over the chunk, outside the packet or not the piece's (skipped)
    kWrongIndex,   // an index outside the slots or the asked size (skipped)
    kSamePacket,   // a piece already received (skipped)
};
struct PieceAnswer {
    PieceVerdict verdict = PieceVerdict::kWrongCommand;
    std::int32_t status = 0;
    int index = 0;
    int length = 0;
    const std::uint8_t* data = nullptr; // inside the packet
};
// `received[i]` tells whether piece i is already there (shape.slots entries).
PieceAnswer readPieceAnswer(const std::uint8_t* packet, std::size_t size, const PieceRequestShape& shape,
                            const bool* received);
// Whether the verdict ends the pass of answers.
bool endsPiecePass(PieceVerdict verdict);

// The length a stream answer announces in its 4 big-endian bytes, or
// Client::kErrorBadAnswer when it is above one packet.
int streamAnswerLength(const std::uint8_t prefix[4]);

} // namespace purchase::session
