#pragma once
// The pictures the checking tools take and compare: RGB frames kept as
// plain PPM ("P3" text or "P6" binary, maximum value 255) or as PNG, which
// full-size goldens use (a 1920 x 1080 frame is 6 MB as P6, a few hundred
// KB as PNG). A pixel matches a golden's when each channel is within the
// tolerance.
#include <cstdint>
#include <string>
#include <vector>

namespace shotppm {

struct ShotImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgb; // top row first, rows without gaps
};

// No side of a full frame the tools take is longer.
inline constexpr std::int32_t kMaxShotSide = 16384;

bool saveShotP6(const std::string& path, const ShotImage& image);
// Small goldens are written as text so that a change can be read in a diff.
bool saveShotP3(const std::string& path, const ShotImage& image);
bool saveShotPng(const std::string& path, const ShotImage& image);
// A PPM (either kind) or a PNG, told apart by the file's first bytes.
bool loadShot(const std::string& path, ShotImage& image);

// A path ending in ".png" (any case) names a PNG.
bool isPngPath(const std::string& path);
// A shot: PNG for a ".png" path, else binary PPM.
bool saveShot(const std::string& path, const ShotImage& image);
// A golden: PNG for a ".png" path, else text PPM.
bool saveGolden(const std::string& path, const ShotImage& image);

// Pixels with a channel off by more than `tolerance`; -1 when the sizes
// differ.
std::int64_t countShotMismatches(const ShotImage& actual, const ShotImage& golden, std::int32_t tolerance);

} // namespace shotppm
