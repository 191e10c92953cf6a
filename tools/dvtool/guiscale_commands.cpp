// dvtool guiscale: the GUI manager's layout scale for one window size,
// aspect-limit pair and design size.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Command.h"
#include "NumberArgs.h"
#include "tvn/gui/GuiManager.h"

namespace dvtool {
namespace {

// Asks a bare GUI manager, with no root or layer loaded, for the scale of one design on one window
// and prints the answer as one line. The option pairs fill a GuiScaleOptions, in which only the
// screen size has no usable default. The limits and the window size are stored in the manager
// first, because the scale call is given nothing but the design size.
int runGuiScale(const Arguments& args);

const Command kGuiScale{"guiscale", "--screen WxH [--limits T,U] [--design WxH]",
                        "prints the layout scale of a design (default 1280x960) on a window within the aspect limits "
                        "(default 0,0: none; the same pair for both orientations), the screen area the design covers "
                        "and whether the limits clamped it (1) or not (0)",
                        runGuiScale};
const RegisterCommand kRegisterGuiScale(kGuiScale);

// Far beyond any window; keeps the even rounding of a side in range.
constexpr long kMaxScaleSide = 65536;

// A screen side of 0 means that --screen was not given.
struct GuiScaleOptions {
    std::int32_t screen[2] = {0, 0};
    std::int32_t limits[2] = {0, 0};
    std::int32_t design[2] = {1280, 960};
};

bool parseScaleOption(const std::string& name, const std::string& value, GuiScaleOptions& options)
{
    std::string a;
    std::string b;
    if (name == "--screen") {
        return splitPair(value, 'x', a, b) && parseInt32(a, 1, kMaxScaleSide, options.screen[0]) &&
               parseInt32(b, 1, kMaxScaleSide, options.screen[1]);
    }
    if (name == "--limits") {
        return splitPair(value, ',', a, b) && parseInt32(a, INT32_MIN, INT32_MAX, options.limits[0]) &&
               parseInt32(b, INT32_MIN, INT32_MAX, options.limits[1]);
    }
    if (name == "--design") {
        // The lower bound of 1 keeps zero and negative design sides from reaching
        // computeLayoutScale.
        return splitPair(value, 'x', a, b) && parseInt32(a, 1, kMaxScaleSide, options.design[0]) &&
               parseInt32(b, 1, kMaxScaleSide, options.design[1]);
    }
    return false;
}

int runGuiScale(const Arguments& args)
{
    GuiScaleOptions options;
    // An odd count means a name without its value; refusing it here keeps args[i + 1] in range
    // below.
    if (args.size() % 2 != 0) {
        return usageError(kGuiScale);
    }
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (!parseScaleOption(args[i], args[i + 1], options)) {
            return usageError(kGuiScale);
        }
    }
    // The parser refuses sides below 1, so 0 can only be the untouched default.
    if (options.screen[0] == 0) {
        return usageError(kGuiScale);
    }

    attachStderrSink();
    tvn::gui::GuiManager manager;
    // The one pair is passed twice, for the two orientations, so the result does not depend on
    // which of them the window selects.
    manager.setAspectLimits(options.limits[0], options.limits[1], options.limits[0], options.limits[1]);
    manager.setScreenSize(options.screen[0], options.screen[1], 0, 0);
    tvn::gui::GuiManager::LayoutFit fit;
    // The return value is the scale; the covered area and the clamp flag come back through fit.
    const float scale = manager.computeLayoutScale(options.design[0], options.design[1], &fit);
    std::printf("scale %g W %d H %d clamped %d\n", static_cast<double>(scale), fit.width, fit.height,
                fit.clamped ? 1 : 0);
    return kExitOk;
}

} // namespace
} // namespace dvtool
