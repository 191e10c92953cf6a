#pragma once
// The probe's pictures: the frame last shown, read back, and the
// comparison of the shots (binary PPM, or PNG for a ".png" name) with
// golden PPMs or PNGs.
#include <cstdint>
#include <string>
#include <vector>

#include "ShotPpm.h"

namespace boot_probe {

using shotppm::countShotMismatches;
using shotppm::kMaxShotSide;
using shotppm::loadShot;
using shotppm::saveGolden;
using shotppm::saveShot;
using shotppm::ShotImage;

// The frame last presented, `width` x `height`, read between its swap and
// the next frame's drawing; empty when nothing can be read.
ShotImage readPresentedFrame(int width, int height);

// Each shot against its golden (one golden: the first shot only; else in
// pairs by order), printing "golden match" or "golden mismatch <pixels>"
// (or a reason) for each pair. With DRAVEL_UPDATE_GOLDEN=1 in the
// environment the goldens are written from the shots instead ("golden
// written"). True when every pair matched or was written.
bool compareWithGoldens(const std::vector<std::string>& shots, const std::vector<std::string>& goldens, int tolerance);

} // namespace boot_probe
