/*
 * Writes RGB frames to disk, reads them back and counts the pixels in which two of them differ.
 * The savers choose an encoder from the path's suffix, while loading looks at the content, so a
 * misnamed file still reads. Both load paths fill the caller's ShotImage in place and accept sides
 * from 1 to kMaxShotSide. Results are reported through return values alone, and a failed load can
 * leave the image partly changed, so check the result before using it.
 */
#include "ShotPpm.h"

#include <png.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace shotppm {
namespace {

bool writeShotHeader(std::ofstream& out, const char* magic, const ShotImage& image)
{
    // A P6 reader takes the byte after the single newline behind 255 as the first sample, so
    // nothing more may be written here. A stream that failed to open also shows up in the returned
    // state.
    out << magic << '\n' << image.width << ' ' << image.height << "\n255\n";
    return static_cast<bool>(out);
}

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool startsWithPngSignature(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char head[sizeof kPngSignature] = {};
    // A missing file or one shorter than eight bytes fails the read, so it counts as no PNG and
    // the caller tries it as PPM.
    return in.read(head, sizeof head) && std::memcmp(head, kPngSignature, sizeof head) == 0;
}

bool loadShotPng(const std::string& path, ShotImage& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        return false;
    }
    // The bounds come before the allocation: at the limit the buffer takes 16384 * 16384 * 3 =
    // 805306368 bytes. Leaving here skips the finishing read, so the reader's state has to be
    // freed by hand.
    if (png.width == 0 || png.height == 0 || png.width > static_cast<png_uint_32>(kMaxShotSide) ||
        png.height > static_cast<png_uint_32>(kMaxShotSide)) {
        png_image_free(&png);
        return false;
    }
    // Any PNG kind reads as 8-bit RGB; an alpha channel is composed over black.
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<std::int32_t>(png.width);
    image.height = static_cast<std::int32_t>(png.height);
    image.rgb.assign(PNG_IMAGE_SIZE(png), 0);
    const png_color black{0, 0, 0};
    return png_image_finish_read(&png, &black, image.rgb.data(), 0, nullptr) != 0;
}

} // namespace

bool saveShotPng(const std::string& path, const ShotImage& image)
{
    // libpng is not told the buffer's length, so it must match the dimensions exactly: a 2 x 2
    // image needs 12 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3) {
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    const bool written = png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr) != 0;
    png_image_free(&png);
    if (!written) {
        std::remove(path.c_str());
    }
    return written;
}

bool isPngPath(const std::string& path)
{
    constexpr std::size_t kSuffix = 4;
    if (path.size() < kSuffix) {
        return false;
    }
    std::string suffix = path.substr(path.size() - kSuffix);
    for (char& c : suffix) {
        // tolower is undefined for negative values, which a plain char can hold for non-ASCII path
        // bytes.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return suffix == ".png";
}

bool saveShot(const std::string& path, const ShotImage& image)
{
    return isPngPath(path) ? saveShotPng(path, image) : saveShotP6(path, image);
}

bool saveGolden(const std::string& path, const ShotImage& image)
{
    return isPngPath(path) ? saveShotPng(path, image) : saveShotP3(path, image);
}

bool saveShotP6(const std::string& path, const ShotImage& image)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!writeShotHeader(out, "P6", image)) {
        return false;
    }
    out.write(reinterpret_cast<const char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
    return static_cast<bool>(out);
}

bool saveShotP3(const std::string& path, const ShotImage& image)
{
    std::ofstream out(path, std::ios::trunc);
    if (!writeShotHeader(out, "P3", image)) {
        return false;
    }
    const std::size_t row = static_cast<std::size_t>(image.width) * 3;
    for (std::size_t i = 0; i < image.rgb.size(); ++i) {
        // The cast prints a number; a bare uint8_t would go out as a character. With width 2 a row
        // is 6 samples, so i = 5 ends the line.
        out << static_cast<int>(image.rgb[i]) << ((i + 1) % row == 0 ? '\n' : ' ');
    }
    return static_cast<bool>(out);
}

bool loadShot(const std::string& path, ShotImage& image)
{
    if (startsWithPngSignature(path)) {
        return loadShotPng(path, image);
    }
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    std::int32_t maximum = 0;
    if (!(in >> magic >> image.width >> image.height >> maximum) || (magic != "P3" && magic != "P6") ||
        maximum != 255 || image.width <= 0 || image.height <= 0 || image.width > kMaxShotSide ||
        image.height > kMaxShotSide) {
        return false;
    }
    image.rgb.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3, 0);
    if (magic == "P6") {
        // One whitespace byte ends the header.
        in.get();
        return static_cast<bool>(
            in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size())));
    }
    for (std::uint8_t& channel : image.rgb) {
        std::int32_t value = 0;
        // Reading through a wider integer parses whole numbers and lets 256 or -1 be rejected
        // before narrowing.
        if (!(in >> value) || value < 0 || value > 255) {
            return false;
        }
        channel = static_cast<std::uint8_t>(value);
    }
    return true;
}

std::int64_t countShotMismatches(const ShotImage& actual, const ShotImage& golden, std::int32_t tolerance)
{
    // -1 keeps a size difference apart from 0, a full match. Past this check both buffers are
    // indexed alike, so each must hold width * height * 3 bytes.
    if (actual.width != golden.width || actual.height != golden.height) {
        return -1;
    }
    std::int64_t mismatches = 0;
    for (std::size_t i = 0; i < actual.rgb.size(); i += 3) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(static_cast<int>(actual.rgb[i + c]) - static_cast<int>(golden.rgb[i + c])) > tolerance) {
                ++mismatches;
                // One bad channel settles the pixel: with tolerance 2, (10, 10, 10) against (13,
                // 20, 10) counts once, not twice.
                break;
            }
        }
    }
    return mismatches;
}

} // namespace shotppm
