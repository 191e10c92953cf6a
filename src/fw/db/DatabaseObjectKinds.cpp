// The four value kinds and their data layouts.
#include <algorithm>
#include <cstring>

#include "dravel/fw/util/BigEndian.h"
#include "dravel/fw/db/DatabaseObject.h"

namespace dravel::fw::db {
namespace {

// Copies a text of at most kTextSize - 1 characters, always terminated.
void copyText(char (&target)[ThumbnailInfo::kTextSize], const char* source, std::size_t length)
{
    // One place is kept for the terminator, so a longer text is cut.
    const std::size_t count = std::min(length, ThumbnailInfo::kTextSize - 1);
    std::memcpy(target, source, count);
    // Clearing the whole rest also removes what a longer earlier text left behind.
    std::memset(target + count, 0, ThumbnailInfo::kTextSize - count);
}

std::size_t boundedLength(const char (&text)[ThumbnailInfo::kTextSize])
{
    // Stops one short of the array, so even a text without a NUL measures at most kTextSize - 1.
    // getSize() and write() both measure this way and therefore agree on the length.
    return strnlen(text, ThumbnailInfo::kTextSize - 1);
}

// Reads one NUL-ended text at `cursor`, advancing past the NUL; false when
// no NUL comes before `end`.
bool readText(const std::uint8_t*& cursor, const std::uint8_t* end, char (&target)[ThumbnailInfo::kTextSize])
{
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(cursor, 0, std::size_t(end - cursor)));
    if (nul == nullptr) return false;
    copyText(target, reinterpret_cast<const char*>(cursor), std::size_t(nul - cursor));
    // Moves past the stored text even when the copy was cut, so the next field is read from its
    // true start.
    cursor = nul + 1;
    return true;
}

} // namespace

void releaseThumbnailPixels(ThumbnailInfo& info)
{
    // Pointer and length are reset along with the release, so the record never describes freed
    // pixels.
    orlet::OlMemoryProvider::deallocate(info.pixels);
    info.pixels = nullptr;
    info.pixelLength = 0;
}

// --- integer -----------------------------------------------------------------

void DatabaseObjectInteger::write(std::uint8_t* destination) const
{
    be::put64(destination, std::uint64_t(value_));
}

bool DatabaseObjectInteger::read(const std::uint8_t* source, std::size_t length)
{
    // A short record leaves the value as it was; bytes beyond the first 8 are ignored.
    if (length < 8) return false;
    value_ = std::int64_t(be::get64(source));
    return true;
}

// --- string ------------------------------------------------------------------

void DatabaseObjectString::write(std::uint8_t* destination) const
{
    // Takes text_.size() + 1 bytes of the destination, the last one for the NUL.
    std::memcpy(destination, text_.data(), text_.size());
    destination[text_.size()] = 0;
}

bool DatabaseObjectString::read(const std::uint8_t* source, std::size_t length)
{
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(source, 0, length));
    // The text ends at the first NUL, or takes all the data when there is none, so this read
    // cannot fail.
    text_.assign(reinterpret_cast<const char*>(source), nul != nullptr ? std::size_t(nul - source) : length);
    return true;
}

// --- thumbnail -----------------------------------------------------------------

DatabaseObjectThumbnail::~DatabaseObjectThumbnail()
{
    releaseThumbnailPixels(info_);
}

std::int32_t DatabaseObjectThumbnail::getSize() const
{
    // The 19 is three text terminators plus two 8-byte fields for time and pixel length. Texts of
    // 5, 0 and 2 characters with 100 pixel bytes give 7 + 100 + 19 = 126, which is just what
    // write() fills.
    return std::int32_t(boundedLength(info_.text1) + boundedLength(info_.text2) + boundedLength(info_.text3) +
                        std::size_t(info_.pixelLength) + 19);
}

void DatabaseObjectThumbnail::write(std::uint8_t* destination) const
{
    std::uint8_t* cursor = destination;
    for (const auto* text : {&info_.text1, &info_.text2, &info_.text3}) {
        const std::size_t length = boundedLength(*text);
        std::memcpy(cursor, *text, length);
        cursor[length] = 0;
        cursor += length + 1;
    }
    be::put64(cursor, std::uint64_t(info_.time));
    be::putSigned32As64(cursor + 8, info_.pixelLength);
    // Without pixels the pointer may be null, so the copy is skipped.
    if (info_.pixelLength > 0) std::memcpy(cursor + 16, info_.pixels, std::size_t(info_.pixelLength));
}

bool DatabaseObjectThumbnail::read(const std::uint8_t* source, std::size_t length)
{
    // The old pixels go first, and the new length is set only after the copy, so a failed read
    // leaves an object without pixels, though some of its texts may already be replaced.
    releaseThumbnailPixels(info_);
    const std::uint8_t* cursor = source;
    const std::uint8_t* end = source + length;
    if (!readText(cursor, end, info_.text1) || !readText(cursor, end, info_.text2) ||
        !readText(cursor, end, info_.text3) || end - cursor < 16) {
        return false;
    }
    info_.time = std::int64_t(be::get64(cursor));
    const std::int32_t pixelLength = be::low32(cursor + 8);
    cursor += 16;
    // The stated length is compared with the bytes really left before anything is allocated or
    // copied.
    if (pixelLength < 0 || std::size_t(pixelLength) > std::size_t(end - cursor)) return false;
    if (pixelLength > 0) {
        info_.pixels = static_cast<std::uint8_t*>(orlet::OlMemoryProvider::allocate(std::uint64_t(pixelLength), 0));
        if (info_.pixels == nullptr) return false;
        std::memcpy(info_.pixels, cursor, std::size_t(pixelLength));
        info_.pixelLength = pixelLength;
    }
    return true;
}

void DatabaseObjectThumbnail::setInfo(const ThumbnailInfo& info)
{
    // `info` may be our own record (a copy of ourselves): take its pixels
    // before freeing ours.
    std::uint8_t* pixels = nullptr;
    std::int32_t pixelLength = 0;
    if (info.pixels != nullptr && info.pixelLength > 0) {
        pixels = static_cast<std::uint8_t*>(orlet::OlMemoryProvider::allocate(std::uint64_t(info.pixelLength), 0));
        // When the allocation fails, the length stays 0 and the texts and time are still taken
        // over, without an image.
        if (pixels != nullptr) {
            std::memcpy(pixels, info.pixels, std::size_t(info.pixelLength));
            pixelLength = info.pixelLength;
        }
    }
    copyText(info_.text1, info.text1, boundedLength(info.text1));
    copyText(info_.text2, info.text2, boundedLength(info.text2));
    copyText(info_.text3, info.text3, boundedLength(info.text3));
    info_.time = info.time;
    releaseThumbnailPixels(info_);
    info_.pixels = pixels;
    info_.pixelLength = pixelLength;
}

ThumbnailInfo DatabaseObjectThumbnail::takeInfo()
{
    // A shallow copy hands over the pixel pointer, and info_ is then reset without freeing it. The
    // pixels now belong to the caller, and the destructor here has none left to release.
    ThumbnailInfo taken = info_;
    info_ = ThumbnailInfo{};
    return taken;
}

// --- raw pixels ----------------------------------------------------------------

void DatabaseObjectRawPixel::write(std::uint8_t* destination) const
{
    // Each word is written big-endian by itself, so the bytes do not depend on the host's byte
    // order.
    for (std::size_t i = 0; i < kWordCount; ++i) be::put64(destination + i * 8, words_[i]);
}

bool DatabaseObjectRawPixel::read(const std::uint8_t* source, std::size_t length)
{
    // Too little data is refused before any word changes; data beyond kByteSize is ignored.
    if (length < std::size_t(kByteSize)) return false;
    for (std::size_t i = 0; i < kWordCount; ++i) words_[i] = be::get64(source + i * 8);
    return true;
}

} // namespace dravel::fw::db
