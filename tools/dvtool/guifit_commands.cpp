// dvtool guifit: a widget's screen fit for one window size, aspect-limit pair
// and design size, as a layer would be fitted on that screen.
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Command.h"
#include "NumberArgs.h"
#include "tvn/gui/WidgetTransform.h"

namespace dvtool {
namespace {

// Computes one screen fit from command-line values and prints it as a single line. The option
// pairs fill a GuiFitOptions, whose screen size must be given while the rest have defaults. The
// window size is then turned into the values a WidgetTransform takes, the design size is set, and
// the fit is run. The three results are read back from that same transform, so they are valid to
// print only after the fit has succeeded.
int runGuiFit(const Arguments& args);

const Command kGuiFit{"guifit", "--screen WxH [--limits T,U] [--design WxH] [--orientation 0|1]",
                      "fits a layer's design (default 1280x720) to a window (no rotation, aspect bars off) within "
                      "the aspect limits (default 0,0: none) for a portrait (0) or landscape (1, default) layer and "
                      "prints the screen size, the used size and the clip rectangle (0 0 0 0 when not clipped)",
                      runGuiFit};
// Must stay below kGuiFit: objects in one source file are initialised in the order of their
// definitions, and this one takes the command by reference or copy at that time.
const RegisterCommand kRegisterGuiFit(kGuiFit);

// Far beyond any window; keeps the even rounding of a side in range.
constexpr long kMaxScreenSide = 65536;

// A screen of 0 by 0 stands for "not given"; runGuiFit tests for it after parsing.
struct GuiFitOptions {
    std::int32_t screen[2] = {0, 0};
    std::int32_t limits[2] = {0, 0};
    float design[2] = {1280.0f, 720.0f};
    std::int32_t orientation = tvn::gui::WidgetTransform::kLandscape;
};

bool parseOption(const std::string& name, const std::string& value, GuiFitOptions& options)
{
    std::string a;
    std::string b;
    if (name == "--screen") {
        // The && chain stops at the first failure, so the sides are parsed only after a successful
        // split. The lower bound of 1 keeps 0 free as the mark of a missing --screen.
        return splitPair(value, 'x', a, b) && parseInt32(a, 1, kMaxScreenSide, options.screen[0]) &&
               parseInt32(b, 1, kMaxScreenSide, options.screen[1]);
    }
    if (name == "--limits") {
        return splitPair(value, ',', a, b) && parseInt32(a, INT32_MIN, INT32_MAX, options.limits[0]) &&
               parseInt32(b, INT32_MIN, INT32_MAX, options.limits[1]);
    }
    if (name == "--design") {
        return splitPair(value, 'x', a, b) && parseFloat(a, options.design[0]) && parseFloat(b, options.design[1]);
    }
    if (name == "--orientation") {
        return parseInt32(value, 0, 1, options.orientation);
    }
    return false;
}

int runGuiFit(const Arguments& args)
{
    GuiFitOptions options;
    if (args.size() % 2 != 0) {
        return usageError(kGuiFit);
    }
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (!parseOption(args[i], args[i + 1], options)) {
            return usageError(kGuiFit);
        }
    }
    // Also catches an empty argument list, which passes the even-count test above.
    if (options.screen[0] == 0) {
        return usageError(kGuiFit);
    }

    // The two forms as the manager derives them from the window size.
    const std::int32_t w = options.screen[0];
    const std::int32_t h = options.screen[1];
    tvn::gui::WidgetScreenValues screen;
    screen.screenSize = {w, h};
    // The longer side comes first here and last in portraitForm: a 720x1280 window gives {1280,
    // 720} and {720, 1280}. A square window takes the second branch and gives the same pair for
    // both.
    screen.landscapeForm = w > h ? std::array{w, h} : std::array{h, w};
    screen.portraitForm = w > h ? std::array{h, w} : std::array{w, h};
    screen.aspectLimitWide = options.limits[0];
    screen.aspectLimitTall = options.limits[1];

    attachStderrSink();
    tvn::gui::WidgetTransform transform;
    // baseAspect is not set in this function, so the value WidgetScreenValues starts with is used.
    transform.setDesignSize(options.design[0], options.design[1], screen.baseAspect);
    // On a refused fit no result line is printed; the exit code alone tells the caller.
    if (!transform.fitToScreen(options.orientation, screen)) {
        return kExitFailed;
    }
    const std::array<std::int32_t, 2>& size = transform.getScreenSize();
    const std::array<std::int32_t, 2>& used = transform.getUsedSize();
    const std::array<std::int32_t, 4>& clip = transform.getClipRect();
    std::printf("screen %dx%d used %dx%d clip %d %d %d %d\n", size[0], size[1], used[0], used[1], clip[0], clip[1],
                clip[2], clip[3]);
    return kExitOk;
}

} // namespace
} // namespace dvtool
