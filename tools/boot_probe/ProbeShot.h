#pragma once
// The probe's pictures: the frame last shown, read back and kept as a
// binary PPM, and the comparison of the shots with golden PPMs. A golden
// is "P3" text or "P6" binary with maximum value 255; a pixel matches when
// each channel is within the tolerance.
#include <cstdint>
#include <string>
#include <vector>

namespace boot_probe {

struct ShotImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // top row first, rows without gaps
};

// The frame last presented, `width` x `height`, read between its swap and
// the next frame's drawing; empty when nothing can be read.
ShotImage readPresentedFrame(int width, int height);

bool saveShotP6(const std::string& path, const ShotImage& image);
// Goldens are written as text so that a change can be read in a diff.
bool saveShotP3(const std::string& path, const ShotImage& image);
bool loadShotPpm(const std::string& path, ShotImage& image);

// Pixels with a channel off by more than `tolerance`; -1 when the sizes
// differ.
std::int64_t countShotMismatches(const ShotImage& actual, const ShotImage& golden, int tolerance);

// Each shot against its golden (one golden: the first shot only; else in
// pairs by order), printing "golden match" or "golden mismatch <pixels>"
// (or a reason) for each pair. With DRAVEL_UPDATE_GOLDEN=1 in the
// environment the goldens are written from the shots instead ("golden
// written"). True when every pair matched or was written.
bool compareWithGoldens(const std::vector<std::string>& shots, const std::vector<std::string>& goldens, int tolerance);

} // namespace boot_probe
