/*
 * Turns raw download and check counters into what the gauges and number fields show. Each total
 * becomes a gauge maximum beside its value, and percentages pass through a zero-total guard and a
 * cut to 0 to 100. Nothing is kept between calls.
 */
#include "dravel/fw/menu/ProgressDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace dravel::fw::menu {
namespace {

double ratioOf(std::int32_t done, std::int32_t total)
{
    return total == 0 ? 0.0 : static_cast<double>(done) / static_cast<double>(total);
}

} // namespace

std::int32_t progressPercent(double ratio)
{
    // Truncation keeps 199 of 200 at 99, so 100 appears only when the work is done.
    const double percent = std::trunc(ratio * 100.0);
    // Values an int32 can't hold, and NaN, give 0 rather than 100.
    if (!std::isfinite(percent) || percent < INT32_MIN || percent > INT32_MAX) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(percent, 0.0, 100.0));
}

DownloadShow showDownload(const DownloadProgress& progress)
{
    DownloadShow show;
    show.bar = {static_cast<float>(progress.amountTotal), static_cast<float>(progress.amountDone)};
    show.rate = std::to_string(progressPercent(ratioOf(progress.amountDone, progress.amountTotal)));
    show.files = {static_cast<float>(progress.itemTotal), static_cast<float>(progress.itemDone)};
    char count[32];
    std::snprintf(count, sizeof count, "%04d/%04d", progress.itemDone, progress.itemTotal);
    show.fileCount = count;
    return show;
}

CheckShow showCheck(std::int32_t checkTotal, const CheckProgress& progress)
{
    CheckShow show;
    // The gauge stops at checkTotal while the percentage uses the current itemTotal: with
    // checkTotal 10 and 15 of 20 done, the gauge is full but the text says 75.
    show.gauge = {static_cast<float>(checkTotal), static_cast<float>(std::min(checkTotal, progress.itemDone))};
    show.percent = std::to_string(progressPercent(ratioOf(progress.itemDone, progress.itemTotal)));
    return show;
}

} // namespace dravel::fw::menu
