/*
 * Reads and writes PPM text and compares a rendered picture with a stored one. loadPpm takes the
 * header and P3 samples through nextInt, which builds on nextToken, while P6 samples come as raw
 * bytes from the same stream. matchesGolden either rewrites the golden through savePpm and passes
 * without comparing, or loads it, checks the size and counts differing pixels.
 */
#include "ImageCompare.h"

#include "Fixtures.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace dravel::test {

namespace {

// Caps every number nextInt accepts, samples included. Two sides at the cap need 16384 * 16384 * 4
// = 2^30 bytes, so loadPpm's size arithmetic does not overflow.
constexpr int kMaxSide = 16384;

// Next whitespace-separated token, skipping '#' comments.
bool nextToken(std::istream& in, std::string& token)
{
    while (in >> token) {
        if (token[0] != '#') {
            return true;
        }
        // A comment counts only where a token starts with '#'; the rest of its line is dropped, so
        // "# made by hand" yields no tokens.
        std::string rest;
        std::getline(in, rest);
    }
    return false;
}

bool nextInt(std::istream& in, int& value)
{
    std::string token;
    if (!nextToken(in, token)) {
        return false;
    }
    char* end = nullptr;
    long parsed = std::strtol(token.c_str(), &end, 10);
    // The whole token has to be a number: "12x" stops at 'x' and is refused.
    if (*end != '\0' || parsed < 0 || parsed > kMaxSide) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

} // namespace

bool loadPpm(const std::string& path, RgbaImage& image)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    if (!nextToken(in, magic) || (magic != "P3" && magic != "P6") || !nextInt(in, image.width) ||
        !nextInt(in, image.height) || !nextInt(in, maxValue) || maxValue != 255) {
        return false;
    }
    const size_t count = static_cast<size_t>(image.width) * image.height;
    // Filling with 255 sets the alpha, since the loop below writes only bytes 0 to 2 of each
    // pixel.
    image.pixels.assign(count * 4, 255);
    if (magic == "P6") {
        // Reading the maximum value stops before the whitespace that ends it; that one byte must
        // go, or every P6 sample would shift by one.
        in.get();
    }
    for (size_t i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c) {
            int value = 0;
            if (magic == "P3") {
                // nextInt lets values up to kMaxSide through, so the sample range needs its own
                // check.
                if (!nextInt(in, value) || value > 255) {
                    return false;
                }
            } else {
                value = in.get();
                if (value < 0) {
                    return false;
                }
            }
            image.pixels[i * 4 + c] = static_cast<uint8_t>(value);
        }
    }
    return true;
}

bool savePpm(const std::string& path, const RgbaImage& image)
{
    std::ofstream out(path, std::ios::trunc);
    out << "P3\n" << image.width << ' ' << image.height << "\n255\n";
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.at(x, y);
            out << int(p[0]) << ' ' << int(p[1]) << ' ' << int(p[2]) << (x + 1 < image.width ? "  " : "\n");
        }
    }
    // A failed open also ends up here as false, because writes to a failed stream do nothing.
    return static_cast<bool>(out);
}

::testing::AssertionResult matchesGolden(const RgbaImage& actual, const std::string& goldenName, int tolerance)
{
    const std::string goldenPath = fixturePath("golden/" + goldenName);
    const char* update = std::getenv("DRAVEL_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        if (!savePpm(goldenPath, actual)) {
            return ::testing::AssertionFailure() << "cannot write golden " << goldenPath;
        }
        return ::testing::AssertionSuccess() << "golden rewritten";
    }
    RgbaImage golden;
    if (!loadPpm(goldenPath, golden)) {
        return ::testing::AssertionFailure() << "cannot read golden " << goldenPath;
    }
    // Needed before the loops: at() does no bounds check, and both pictures are read with the same
    // x and y.
    if (golden.width != actual.width || golden.height != actual.height) {
        return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height
                                             << " differs from golden " << golden.width << "x" << golden.height;
    }
    int mismatches = 0;
    std::ostringstream first;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            const uint8_t* a = actual.at(x, y);
            const uint8_t* g = golden.at(x, y);
            for (int c = 0; c < 3; ++c) {
                // The limit is inclusive: with tolerance 2, 10 against 12 matches and 10 against
                // 13 does not.
                if (std::abs(int(a[c]) - int(g[c])) > tolerance) {
                    if (mismatches == 0) {
                        first << " first at (" << x << "," << y << "): got " << int(a[0]) << "," << int(a[1]) << ","
                              << int(a[2]) << " want " << int(g[0]) << "," << int(g[1]) << "," << int(g[2]);
                    }
                    ++mismatches;
                    // Leaves the channel loop, so a pixel wrong in several channels counts once.
                    break;
                }
            }
        }
    }
    if (mismatches == 0) {
        return ::testing::AssertionSuccess();
    }
    const std::string actualPath = ::testing::TempDir() + "actual-" + goldenName;
    savePpm(actualPath, actual);
    return ::testing::AssertionFailure() << mismatches << " pixels differ from " << goldenName << first.str()
                                         << "; actual written to " << actualPath;
}

} // namespace dravel::test
