#pragma once
// Text building for the crash handler: a fixed buffer filled by hand, since
// the printf family is not async-signal-safe.
#include <cstddef>
#include <cstdint>

namespace orlet::crash {

class CrashText {
public:
    CrashText(char* buffer, std::size_t size) : buffer_(buffer), size_(size) { terminate(); }
    // Goes on after the first `length` bytes already in `buffer`.
    CrashText(char* buffer, std::size_t size, std::size_t length)
        : buffer_(buffer), size_(size), length_(length < size ? length : 0)
    {
        terminate();
    }

    // Each append is all or nothing: false (and the text unchanged) when the
    // piece does not fit beside the terminating NUL.
    bool append(const char* text);
    bool append(const char* text, std::size_t length);
    bool appendDecimal(std::int64_t value, int minDigits = 1);
    // Lower-case hexadecimal without a prefix, zero-padded to `minDigits`.
    bool appendHex(std::uint64_t value, int minDigits = 1);
    // Upper-case hexadecimal, exactly eight digits.
    bool appendHex32Upper(std::uint32_t value);

    const char* data() const { return buffer_; }
    std::size_t length() const { return length_; }
    bool full() const { return overflowed_; }
    // Drops what was appended after `length`.
    void truncate(std::size_t length);

private:
    bool appendDigits(std::uint64_t value, unsigned base, int minDigits, bool upper);
    void terminate();

    char* buffer_;
    std::size_t size_;
    std::size_t length_ = 0;
    bool overflowed_ = false;
};

// strlen and strstr replacements that are plainly safe in a signal handler.
std::size_t textLength(const char* text);
bool containsText(const char* text, const char* needle);

// Writes all of `length` bytes to `fd`, retrying after interruptions.
void writeAll(int fd, const char* data, std::size_t length);
void writeText(int fd, const char* text);

} // namespace orlet::crash
