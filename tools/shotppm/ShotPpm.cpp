#include "ShotPpm.h"

#include <cstdlib>
#include <fstream>

namespace shotppm {
namespace {

bool writeShotHeader(std::ofstream& out, const char* magic, const ShotImage& image)
{
    out << magic << '\n' << image.width << ' ' << image.height << "\n255\n";
    return static_cast<bool>(out);
}

} // namespace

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
        out << static_cast<int>(image.rgb[i]) << ((i + 1) % row == 0 ? '\n' : ' ');
    }
    return static_cast<bool>(out);
}

bool loadShotPpm(const std::string& path, ShotImage& image)
{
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
        if (!(in >> value) || value < 0 || value > 255) {
            return false;
        }
        channel = static_cast<std::uint8_t>(value);
    }
    return true;
}

std::int64_t countShotMismatches(const ShotImage& actual, const ShotImage& golden, std::int32_t tolerance)
{
    if (actual.width != golden.width || actual.height != golden.height) {
        return -1;
    }
    std::int64_t mismatches = 0;
    for (std::size_t i = 0; i < actual.rgb.size(); i += 3) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(static_cast<int>(actual.rgb[i + c]) - static_cast<int>(golden.rgb[i + c])) > tolerance) {
                ++mismatches;
                break;
            }
        }
    }
    return mismatches;
}

} // namespace shotppm
