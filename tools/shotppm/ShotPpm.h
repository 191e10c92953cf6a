#pragma once
// The pictures the checking tools take and compare: RGB frames kept as
// plain PPM ("P3" text or "P6" binary, maximum value 255). A pixel matches
// a golden's when each channel is within the tolerance.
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
// Goldens are written as text so that a change can be read in a diff.
bool saveShotP3(const std::string& path, const ShotImage& image);
bool loadShotPpm(const std::string& path, ShotImage& image);

// Pixels with a channel off by more than `tolerance`; -1 when the sizes
// differ.
std::int64_t countShotMismatches(const ShotImage& actual, const ShotImage& golden, std::int32_t tolerance);

} // namespace shotppm
