/*
 * Builds NUL-terminated text in a caller's buffer and writes it to descriptors, using plain loops
 * and write. Numbers become digits in a local array first and then pass through the same append as
 * text, so one room check covers every piece. The overflow flag stays set once a piece is refused,
 * even after truncate.
 */
#include "CrashText.h"

#include <cerrno>
#include <unistd.h>

namespace orlet::crash {

void CrashText::terminate()
{
    if (size_ > 0) {
        buffer_[length_] = '\0';
    }
}

bool CrashText::append(const char* text)
{
    return append(text, textLength(text));
}

bool CrashText::append(const char* text, std::size_t length)
{
    // One byte is kept for the NUL: a buffer of 8 holding 5 takes 2 more. Size 0 is tested first
    // because size_ - 1 would wrap.
    if (size_ == 0 || length > size_ - 1 - length_) {
        overflowed_ = true;
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        buffer_[length_ + i] = text[i];
    }
    length_ += length;
    terminate();
    return true;
}

bool CrashText::appendDigits(std::uint64_t value, unsigned base, int minDigits, bool upper)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // Digits come out lowest first, and the largest 64-bit value needs 20 in decimal. 0x2a padded
    // to four is collected as a, 2, 0, 0 and reversed to 002a.
    char reversed[24];
    int count = 0;
    do {
        reversed[count++] = digits[value % base];
        value /= base;
    } while (value != 0 && count < static_cast<int>(sizeof reversed));
    while (count < minDigits && count < static_cast<int>(sizeof reversed)) {
        reversed[count++] = '0';
    }
    char ordered[24];
    for (int i = 0; i < count; ++i) {
        ordered[i] = reversed[count - 1 - i];
    }
    return append(ordered, static_cast<std::size_t>(count));
}

bool CrashText::appendDecimal(std::int64_t value, int minDigits)
{
    if (value < 0) {
        const std::size_t before = length_;
        if (!append("-", 1)) {
            return false;
        }
        // Negating as unsigned also works for the smallest int64, whose magnitude does not fit the
        // signed type.
        const std::uint64_t magnitude = ~static_cast<std::uint64_t>(value) + 1;
        if (!appendDigits(magnitude, 10, minDigits, false)) {
            // Takes the sign back, so a refused number leaves no trace.
            truncate(before);
            return false;
        }
        return true;
    }
    return appendDigits(static_cast<std::uint64_t>(value), 10, minDigits, false);
}

bool CrashText::appendHex(std::uint64_t value, int minDigits)
{
    return appendDigits(value, 16, minDigits, false);
}

bool CrashText::appendHex32Upper(std::uint32_t value)
{
    return appendDigits(value, 16, 8, true);
}

void CrashText::truncate(std::size_t length)
{
    if (length < length_) {
        length_ = length;
        terminate();
    }
}

std::size_t textLength(const char* text)
{
    std::size_t length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    return length;
}

bool containsText(const char* text, const char* needle)
{
    for (; *text != '\0'; ++text) {
        std::size_t i = 0;
        // The text's NUL cannot match a needle character, so the scan stays inside the text.
        while (needle[i] != '\0' && text[i] == needle[i]) {
            ++i;
        }
        if (needle[i] == '\0') {
            return true;
        }
    }
    return false;
}

void writeAll(int fd, const char* data, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // A short write goes on with the remainder; errors other than EINTR drop it silently.
        data += written;
        length -= static_cast<std::size_t>(written);
    }
}

void writeText(int fd, const char* text)
{
    writeAll(fd, text, textLength(text));
}

} // namespace orlet::crash
