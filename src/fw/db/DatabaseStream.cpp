/*
 * Turns a map of save objects into the payload of one container entry and back. Writing joins the
 * objects' records into one stream, compresses it and scrambles the result; reading undoes this
 * and walks the records to refill a map. A payload starts with the uncompressed length as eight
 * big-endian bytes, followed by the scrambled zlib data. The entry name goes into both scrambling
 * and unscrambling, so a payload belongs to the name it was written under.
 */
#include "dravel/fw/db/DatabaseStream.h"

#include <zlib.h>

#include <cstdio>
#include <limits>

#include "dravel/fw/util/BigEndian.h"
#include "dravel/fw/util/DataScrambler.h"
#include "dravel/fw/util/Zlib.h"

namespace dravel::fw::db {

// Slot 7 gives save00007.dat, and every negative number gives the one system name.
std::string entryNameOf(std::int32_t contextNum)
{
    if (contextNum < 0) return "savesys.dat";
    char name[32];
    std::snprintf(name, sizeof name, "save%05d.dat", contextNum);
    return name;
}

// The first pass sizes the buffer and the second fills it, so recordLength() must give the same
// value in both.
std::vector<std::uint8_t> writeObjectStream(const ContextMap& context)
{
    std::size_t total = 0;
    for (const auto& [name, object] : context) total += object->recordLength();
    std::vector<std::uint8_t> stream(total);
    std::size_t offset = 0;
    for (const auto& [name, object] : context) {
        object->writeRecord(stream.data() + offset);
        offset += object->recordLength();
    }
    return stream;
}

std::int32_t compressPayload(const std::vector<std::uint8_t>& stream, const std::string& entryName,
                             std::vector<std::uint8_t>& payload)
{
    payload.clear();
    if (stream.size() > std::numeric_limits<std::int32_t>::max()) return kStreamTooLong;
    // Room for deflate's worst case: incompressible data grows.
    const uLong room = compressBound(uLong(stream.size()));
    std::vector<std::uint8_t> out(8 + room);

    z_stream z{};
    z.zalloc = Zlib::alloc;
    z.zfree = Zlib::release;
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return kCompressSetupFailed;
    }
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = out.data() + 8;
    z.avail_out = uInt(room);
    // One call is enough because the output has compressBound's room; any status but Z_STREAM_END
    // means the stream is incomplete.
    const int status = deflate(&z, Z_FINISH);
    const uInt left = z.avail_out;
    const int endStatus = deflateEnd(&z);
    if (status != Z_STREAM_END) return left == 0 ? kCompressNoRoom : kCompressIncomplete;
    if (endStatus != Z_OK) return kCompressEndFailed;

    const std::size_t compressed = room - left;
    // The length prefix stays outside the scrambled range, so decodeEntry can read it first.
    DataScrambler::scramble(entryName.c_str(), out.data() + 8, compressed);
    be::put64(out.data(), stream.size());
    out.resize(8 + compressed);
    payload = std::move(out);
    return 0;
}

std::int32_t encodeContext(const ContextMap& context, const std::string& entryName, std::vector<std::uint8_t>& payload)
{
    payload.clear();
    const std::vector<std::uint8_t> stream = writeObjectStream(context);
    // An empty context is a success with an empty payload, so callers must check the payload as
    // well as the result.
    if (stream.empty()) return 0;
    return compressPayload(stream, entryName, payload);
}

std::int32_t decodeEntry(std::uint8_t* payload, std::size_t length, const std::string& entryName,
                         std::vector<std::uint8_t>& stream)
{
    stream.clear();
    if (length < 8) return kBadStreamLength;
    const std::uint64_t announced = be::get64(payload);
    // The announced length is checked before it sizes the buffer, which bounds the allocation for
    // a damaged entry.
    if (announced == 0 || announced > kMaxStreamLength) return kBadStreamLength;
    stream.resize(std::size_t(announced));
    const std::int32_t produced =
        DataScrambler::unscrambleAndInflate(entryName.c_str(), payload + 8, length - 8, stream.data(), stream.size());
    if (produced <= 0) {
        stream.clear();
        return produced < 0 ? produced : kBadStreamLength;
    }
    stream.resize(std::size_t(produced));
    return produced;
}

void walkStream(const std::vector<std::uint8_t>& stream,
                const std::function<void(std::unique_ptr<DatabaseObject>)>& visit)
{
    std::size_t offset = 0;
    while (offset < stream.size()) {
        std::size_t recordLength = 0;
        auto object = DatabaseObject::parseRecord(stream.data() + offset, stream.size() - offset, recordLength);
        // A zero length would never advance and an overlong one would leave the stream, so the
        // walk ends here; records already visited stay delivered.
        if (recordLength == 0 || recordLength > stream.size() - offset) return;
        if (object) visit(std::move(object));
        offset += recordLength;
    }
}

void fillContext(const std::vector<std::uint8_t>& stream, ContextMap& context)
{
    walkStream(stream, [&context](std::unique_ptr<DatabaseObject> object) {
        const std::string name = object->name();
        // try_emplace keeps the first object when a name repeats or is already in the map.
        context.try_emplace(name, std::move(object));
    });
}

} // namespace dravel::fw::db
