// dvtool udat: looks into a save container file (list, verify, decode an
// entry) and writes damaged samples from sound ones (patch).
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Command.h"
#include "WholeFile.h"
#include "dravel/fw/db/DatabaseSecureStorage.h"
#include "dravel/fw/db/DatabaseStream.h"
#include "dravel/fw/util/DataScrambler.h"
#include "dravel/fw/util/MD5.h"
#include "fw/db/SecureStorageDirectory.h"

namespace dvtool {
namespace {

namespace Dir = dravel::fw::db::SecureStorageDirectory;
using dravel::fw::db::DatabaseObject;
using dravel::fw::db::DatabaseSecureStorage;
using Bytes = std::vector<std::uint8_t>;

// Declared ahead because kUdat stores its address, while the function's body needs kUdat for usage
// errors.
int runUdat(const Arguments& args);

const Command kUdat{"udat", "list FILE | verify FILE | decode FILE ENTRY | patch FILE OFFSET HEXBYTES",
                    "save containers: list the directory, check the digest, print an entry's objects, or overwrite "
                    "plain bytes (directory bytes unscrambled) and re-digest the file to make test samples",
                    runUdat};
const RegisterCommand kRegisterUdat(kUdat);

// Returns the key by value. A c_str() taken from the call lasts only until the end of that full
// expression, which is enough for a single call; patch keeps a named copy because it uses the key
// in several statements.
std::string keyText()
{
    return DatabaseSecureStorage::directoryKeyText();
}

int list(const std::string& path)
{
    const auto bytes = readWholeFileBytes(path);
    if (!bytes) return kExitFailed;
    Dir::Directory directory;
    // A negative result means the directory could not be decoded; only after this check may count
    // and entries be used.
    if (Dir::decode(bytes->data(), bytes->size(), keyText().c_str(), directory) < 0) {
        return failure("no readable directory in " + path);
    }
    std::printf("layout %u count %lld\n", directory.layout, static_cast<long long>(directory.count));
    for (std::int64_t i = 0; i < directory.count; ++i) {
        const Dir::Entry& entry = directory.entries[std::size_t(i)];
        std::printf("%s\t%lld\t%lld\n", entry.name, static_cast<long long>(entry.offset),
                    static_cast<long long>(entry.size));
    }
    return kExitOk;
}

int verify(const std::string& path)
{
    // The bytes read here are dropped; the call only separates an unreadable file from a wrong
    // digest, since the storage below is given the path and not the data.
    if (!readWholeFile(path)) return kExitFailed;
    DatabaseSecureStorage storage(false, path);
    if (storage.verifyDigest() != 0) return failure("digest mismatch in " + path);
    std::printf("ok\n");
    return kExitOk;
}

// Each as... call returns null when the object is of another kind, so the first match decides the
// line. Whatever is neither integer, string nor thumbnail is printed as a raw pixel object, by
// name only. Fields are separated by tabs.
void printObject(DatabaseObject& object)
{
    if (const auto* integer = object.asInteger()) {
        std::printf("integer\t%s\t%lld\n", object.name().c_str(), static_cast<long long>(integer->value()));
    } else if (const auto* text = object.asString()) {
        std::printf("string\t%s\t%s\n", object.name().c_str(), text->text().c_str());
    } else if (const auto* thumbnail = object.asThumbnail()) {
        const auto& info = thumbnail->info();
        std::printf("thumbnail\t%s\t%lld\t%s\t%s\t%s\t%d\n", object.name().c_str(), static_cast<long long>(info.time),
                    info.text1, info.text2, info.text3, info.pixelLength);
    } else {
        std::printf("rawpixel\t%s\n", object.name().c_str());
    }
}

// Finds the entry by exact name in the decoded directory, checks its range against the file,
// decodes its bytes and prints each object in the stream. If a name occurs twice, the first entry
// is used.
int decode(const std::string& path, const std::string& entryName)
{
    auto bytes = readWholeFileBytes(path);
    if (!bytes) return kExitFailed;
    Dir::Directory directory;
    if (Dir::decode(bytes->data(), bytes->size(), keyText().c_str(), directory) < 0) {
        return failure("no readable directory in " + path);
    }
    for (std::int64_t i = 0; i < directory.count; ++i) {
        const Dir::Entry& entry = directory.entries[std::size_t(i)];
        if (entryName != entry.name) continue;
        const auto size = std::int64_t(bytes->size());
        // The offset is checked first, so size - entry.offset cannot go negative, and subtracting
        // avoids an overflow in offset + size. In a file of 100 bytes, an entry at 90 with size 20
        // fails because 20 > 10.
        if (entry.offset < 0 || entry.size < 0 || entry.offset > size || entry.size > size - entry.offset) {
            return failure("entry " + entryName + " lies outside the file");
        }
        std::vector<std::uint8_t> stream;
        const std::int32_t result =
            dravel::fw::db::decodeEntry(bytes->data() + entry.offset, std::size_t(entry.size), entryName, stream);
        // Zero is treated as a failure as well as negative results, so only a positive result goes
        // on to the stream walk.
        if (result <= 0) return failure("entry " + entryName + " does not decode: " + std::to_string(result));
        // The callback owns each object it receives, so an object is freed as soon as it has been
        // printed.
        dravel::fw::db::walkStream(stream, [](std::unique_ptr<DatabaseObject> object) { printObject(*object); });
        return kExitOk;
    }
    return failure("no entry " + entryName);
}

// Pairs of hex digits, nothing else: no sign, space or "0x".
std::optional<Bytes> parseHex(const std::string& text)
{
    // "0aFF" gives the bytes 0x0A and 0xFF. Empty text and an odd number of digits give nullopt.
    if (text.empty() || text.size() % 2 != 0) return std::nullopt;
    Bytes out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        std::uint8_t value = 0;
        const char* pair = text.data() + i;
        // Both characters must be consumed: "0x" and "4g" stop after one and "-1" at once. Two hex
        // digits cannot exceed 0xFF, so a byte never overflows.
        if (std::from_chars(pair, pair + 2, value, 16).ptr != pair + 2) return std::nullopt;
        out.push_back(value);
    }
    return out;
}

// Replaces bytes in place without changing the file's length. The order matters: unscramble,
// overwrite, scramble again, then digest the stored form and write the file.
int patch(const std::string& path, const std::string& offsetText, const std::string& hex)
{
    const auto replacement = parseHex(hex);
    // Unsigned decimal only: a sign would wrap round the bounds check below.
    std::size_t offset = 0;
    const char* textEnd = offsetText.data() + offsetText.size();
    const auto [parsedEnd, error] = std::from_chars(offsetText.data(), textEnd, offset);
    if (!replacement || error != std::errc() || parsedEnd != textEnd) return usageError(kUdat);
    auto bytes = readWholeFileBytes(path);
    if (!bytes) return kExitFailed;
    // The first test keeps the subtraction from wrapping below zero, since both sizes are
    // unsigned.
    if (offset > bytes->size() || replacement->size() > bytes->size() - offset) {
        return failure("patch reaches past the end of " + path);
    }

    // The head as it is stored, before the patch: its layout says how far
    // the scrambled region reaches.
    std::size_t scrambled = 0;
    // A file shorter than the original head has no layout to look at; scrambled stays 0 and the
    // patch goes onto the bytes as stored.
    if (bytes->size() >= Dir::kOriginalHeadSize) {
        scrambled = Dir::headSizeOf(Dir::peekLayout(bytes->data(), keyText().c_str()));
        // A truncated file can be shorter than the head its layout calls for, so the region is cut
        // at the end of the file.
        scrambled = std::min(scrambled, bytes->size());
    }
    const std::string key = keyText();
    std::uint8_t* region = bytes->data() + Dir::kCountFieldOffset;
    // The scrambled region starts at the count field, and the bytes before it are stored plain.
    // The test also keeps the length below from wrapping.
    if (scrambled > Dir::kCountFieldOffset) {
        dravel::fw::DataScrambler::unscramble(key.c_str(), region, scrambled - Dir::kCountFieldOffset);
    }
    std::copy(replacement->begin(), replacement->end(), bytes->begin() + std::ptrdiff_t(offset));
    // Uses the same start and length as the unscrambling, even if the patch has just changed the
    // layout, so bytes outside that region are not scrambled by mistake.
    if (scrambled > Dir::kCountFieldOffset) {
        dravel::fw::DataScrambler::scramble(key.c_str(), region, scrambled - Dir::kCountFieldOffset);
    }
    // The digest sits at the front and covers everything behind it. It is computed last, over the
    // scrambled bytes, and so replaces whatever a patch wrote into the digest itself. A file with
    // nothing behind the digest keeps its patched bytes.
    if (bytes->size() > Dir::kDigestSize) {
        const auto digest = dravel::fw::MD5::digest(bytes->data() + Dir::kDigestSize, bytes->size() - Dir::kDigestSize);
        std::copy(digest.begin(), digest.end(), bytes->begin());
    }
    const std::string_view written(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!writeWholeFile(path, written)) return failure("cannot write " + path);
    return kExitOk;
}

// Each action needs its exact argument count, so a known action with too few or too many arguments
// also ends in the usage error.
int runUdat(const Arguments& args)
{
    if (args.size() == 2 && args[0] == "list") return list(args[1]);
    if (args.size() == 2 && args[0] == "verify") return verify(args[1]);
    if (args.size() == 3 && args[0] == "decode") return decode(args[1], args[2]);
    if (args.size() == 4 && args[0] == "patch") return patch(args[1], args[2], args[3]);
    return usageError(kUdat);
}

} // namespace
} // namespace dvtool
