#pragma once
// What the engine's progress screens show for their caller's counters: the
// gauges' ranges and values and the number texts, for a download (amounts
// and files) and for a file check (files against the first total seen).
#include <cstdint>
#include <string>

namespace dravel::fw::menu {

// Read each frame from the caller, who keeps it alive until the menu closes.
struct DownloadProgress {
    std::int32_t itemTotal = 0;
    std::int32_t itemDone = 0;
    std::int32_t amountTotal = 0;
    std::int32_t amountDone = 0;
};

struct CheckProgress {
    std::int32_t itemTotal = 0;
    std::int32_t itemDone = 0;
};

struct ProgressOptions {
    // The download caption, else the extract one.
    bool downloadCaption = false;
    // A thin bar at a screen edge instead of the normal bar.
    bool edgeBar = false;
    // 1 the bottom edge, any other value the top edge.
    std::int32_t edgeSide = 0;
};

struct GaugeShow {
    float maximum = 0.0f;
    float value = 0.0f;
};

struct DownloadShow {
    GaugeShow bar;
    std::string rate;
    GaugeShow files;
    std::string fileCount;
};

struct CheckShow {
    GaugeShow gauge;
    std::string percent;
};

// ratio x 100 truncated toward zero and held within 0 ... 100; 0 when that
// is not a finite number within the 32-bit range.
std::int32_t progressPercent(double ratio);
DownloadShow showDownload(const DownloadProgress& progress);
// The gauge keeps `checkTotal`, the total seen when the screen came up; the
// percentage follows the current total.
CheckShow showCheck(std::int32_t checkTotal, const CheckProgress& progress);

} // namespace dravel::fw::menu
