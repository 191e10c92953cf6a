// mkogv: writes a Theora movie of a known test pattern with a Vorbis tone,
// for the movie tests and the sample game. Options also write damaged
// movies for the decoder's malformed inputs.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "OgvWriter.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr int kMaxSide = 4096;
constexpr double kMaxSeconds = 600.0;

constexpr const char* kUsage =
    "usage: mkogv OUT.ogv [options]\n"
    "  --seconds S        length in seconds (default 2)\n"
    "  --size WxH         picture size (default 320x240)\n"
    "  --no-audio         no Vorbis track\n"
    "  --still            no moving bar: every frame shows the same picture\n"
    "damaged movies:\n"
    "  --set OFFSET=BYTE  write BYTE at file offset OFFSET and stamp the page checksums anew (repeatable)\n"
    "  --corrupt OFFSET   invert the byte at OFFSET, leaving its page's checksum wrong (repeatable)\n"
    "  --truncate N       keep only the first N bytes\n";

int usage()
{
    std::fputs(kUsage, stderr);
    return kExitUsage;
}

// The whole text must be one number. Base 0 lets strtoull take decimal, 0x hex and, after a
// leading 0, octal, so "0x10" gives 16 and "010" gives 8.
bool parseNumber(std::string_view text, unsigned long long& value)
{
    // strtoull needs a terminating NUL, which a view cut from a longer argument, such as the "320"
    // of "320x240", does not have at its end.
    const std::string copy(text);
    char* end = nullptr;
    value = std::strtoull(copy.c_str(), &end, 0);
    // Empty text also leaves `end` on the NUL, so it needs its own test; without it "=5" would
    // pass as offset 0.
    return !copy.empty() && *end == '\0';
}

// Splits at the first 'x'. A hex width therefore fails, since its own 'x' is taken for the cross,
// while a hex height works: "320x0xf0" gives 320 by 240. `width` and `height` keep their old
// values on failure.
bool parseSize(std::string_view text, int& width, int& height)
{
    const std::size_t cross = text.find('x');
    unsigned long long w = 0;
    unsigned long long h = 0;
    // The limits are tested on the wide values, before the casts to int could lose anything.
    if (cross == std::string_view::npos || !parseNumber(text.substr(0, cross), w) ||
        !parseNumber(text.substr(cross + 1), h) || w < 2 || h < 2 || w > kMaxSide || h > kMaxSide) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// "0x1C=255" gives offset 28 and value 255; a value of 256 is refused rather than cut to its low
// byte.
bool parseSet(std::string_view text, std::pair<std::size_t, std::uint8_t>& set)
{
    const std::size_t equals = text.find('=');
    unsigned long long offset = 0;
    unsigned long long value = 0;
    if (equals == std::string_view::npos || !parseNumber(text.substr(0, equals), offset) ||
        !parseNumber(text.substr(equals + 1), value) || value > 255) {
        return false;
    }
    set = {static_cast<std::size_t>(offset), static_cast<std::uint8_t>(value)};
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    mkogv::OgvSettings settings;
    std::vector<std::pair<std::size_t, std::uint8_t>> sets;
    std::vector<std::size_t> corruptions;
    unsigned long long truncate = 0;
    bool truncating = false;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option without its value, or with one that does not parse, fails its branch and falls
        // to the last else, as does a second output name. A failed parse has already moved `i` on,
        // which does no harm because the program then ends.
        const bool hasValue = i + 1 < argc;
        unsigned long long number = 0;
        std::pair<std::size_t, std::uint8_t> set;
        if (arg == "--no-audio") {
            settings.audio = false;
        } else if (arg == "--still") {
            settings.still = true;
        } else if (arg == "--seconds" && hasValue) {
            char* end = nullptr;
            settings.seconds = std::strtod(argv[++i], &end);
            // Written as a negation so that NaN, which strtod accepts and which fails both
            // comparisons, is refused together with zero, negative and overlong times.
            if (*end != '\0' || !(settings.seconds > 0.0 && settings.seconds <= kMaxSeconds)) {
                return usage();
            }
        } else if (arg == "--size" && hasValue) {
            if (!parseSize(argv[++i], settings.width, settings.height)) {
                return usage();
            }
        } else if (arg == "--set" && hasValue && parseSet(argv[++i], set)) {
            sets.push_back(set);
        } else if (arg == "--corrupt" && hasValue && parseNumber(argv[++i], number)) {
            corruptions.push_back(static_cast<std::size_t>(number));
        } else if (arg == "--truncate" && hasValue && parseNumber(argv[++i], number)) {
            truncate = number;
            truncating = true;
        } else if (!arg.starts_with("--") && out.empty()) {
            out = arg;
        } else {
            return usage();
        }
    }
    if (out.empty()) {
        return usage();
    }

    std::string error;
    std::vector<std::uint8_t> file = mkogv::writeOgv(settings, error);
    if (file.empty()) {
        std::fprintf(stderr, "mkogv: %s\n", error.c_str());
        return kExitFailed;
    }
    // The changes run in a fixed order, whatever the order of the options: sets, new checksums,
    // corruptions, truncation. Stamping after the corruptions would give their pages matching
    // checksums again. Of two sets at one offset the later wins.
    for (const auto& [offset, value] : sets) {
        if (offset >= file.size()) {
            std::fprintf(stderr, "mkogv: offset %zu is past the movie's %zu bytes\n", offset, file.size());
            return kExitFailed;
        }
        file[offset] = value;
    }
    if (!sets.empty()) {
        mkogv::restampPages(file);
    }
    // Offsets are checked against the uncut size, because the truncation comes afterwards. An
    // offset given twice is inverted back to its old value.
    for (const std::size_t offset : corruptions) {
        if (offset >= file.size()) {
            std::fprintf(stderr, "mkogv: offset %zu is past the movie's %zu bytes\n", offset, file.size());
            return kExitFailed;
        }
        // ~ works on the byte promoted to int; the cast keeps the low eight bits, so 0x0F becomes
        // 0xF0.
        file[offset] = static_cast<std::uint8_t>(~file[offset]);
    }
    // Without the size test, resize would pad a shorter file with zeros up to N.
    if (truncating && truncate < file.size()) {
        file.resize(static_cast<std::size_t>(truncate));
    }

    std::ofstream stream(out, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // Flushing here brings out a failed write while it can still be reported. A failed open shows
    // up here too, since the stream keeps its error state.
    if (!stream.flush()) {
        std::fprintf(stderr, "mkogv: cannot write %s\n", out.c_str());
        return kExitFailed;
    }
    return kExitOk;
}
