#pragma once
// A database context as stored in a container entry:
//   payload = stream length (8 bytes, big-endian) ‖ scramble(zlib(stream), entry name)
// where the stream is the context's object records in key order.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dravel/fw/db/DatabaseObject.h"

namespace dravel::fw::db {

// One context: its objects by name, ordered byte-wise.
using ContextMap = std::map<std::string, std::unique_ptr<DatabaseObject>>;

// Longest object stream a payload may announce. The largest legitimate
// context (a raw pixel block and a thumbnail) is far below it; a damaged
// length field must not make the loader allocate gigabytes.
inline constexpr std::size_t kMaxStreamLength = std::size_t(64) << 20;

enum StreamError : std::int32_t {
    // compressPayload: deflate could not be set up / did not finish / had no
    // room left / could not be released.
    kCompressSetupFailed = -1,
    kCompressIncomplete = -2,
    kCompressNoRoom = -3,
    kCompressEndFailed = -4,
    // decodeEntry: the length field is 0, negative, above kMaxStreamLength,
    // or the payload is shorter than the field.
    kBadStreamLength = -5,
    // The object stream does not fit the 32-bit sizes of the format.
    kStreamTooLong = -6,
};

// The entry name of a context: "savesys.dat" for a negative number, else
// "save%05d.dat".
std::string entryNameOf(std::int32_t contextNum);

// The records of every object of `context`, in map order (empty for an
// empty context).
std::vector<std::uint8_t> writeObjectStream(const ContextMap& context);

// Compresses and scrambles a non-empty stream into `payload`. 0, or a
// StreamError (the payload is then empty).
std::int32_t compressPayload(const std::vector<std::uint8_t>& stream, const std::string& entryName,
                             std::vector<std::uint8_t>& payload);

// writeObjectStream then compressPayload. An empty context gives an empty
// payload and 0: nothing is to be written.
std::int32_t encodeContext(const ContextMap& context, const std::string& entryName, std::vector<std::uint8_t>& payload);

// Unscrambles (in place) and inflates a payload into `stream`. The stream
// length (above 0), or a StreamError or DataScrambler::InflateError.
std::int32_t decodeEntry(std::uint8_t* payload, std::size_t length, const std::string& entryName,
                         std::vector<std::uint8_t>& stream);

// Parses the records of `stream` in order, handing each object that parses
// to `visit`. Records of unknown kinds or versions are stepped over; a
// record reaching past the end ends the walk.
void walkStream(const std::vector<std::uint8_t>& stream,
                const std::function<void(std::unique_ptr<DatabaseObject>)>& visit);

// walkStream into `context`: a name already present keeps its first object.
void fillContext(const std::vector<std::uint8_t>& stream, ContextMap& context);

} // namespace dravel::fw::db
