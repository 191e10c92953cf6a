// dvtool menu blurplan: what the menus' blurred background does for a GUI
// screen of W x H window pixels: the square it reads, the half-size texture
// and its sigma, the box filter's radii and 8.24 weights, and the band it
// blurs.
#include <cstdint>
#include <cstdio>

#include "Command.h"
#include "NumberArgs.h"
#include "game/app/menu/MenuBlur.h"

namespace dvtool {
namespace {

int runMenuBlurplan(const Arguments& args);

const Command kMenuBlurplan{"menu blurplan", "W H",
                            "prints the blurred menu background's plan for a W x H GUI screen: \"read SxS at X,Y\", "
                            "\"texture WxH sigma S\", \"l=L r=R wi=WI wo=WO\", \"band rows A-B\" (or columns)",
                            runMenuBlurplan};
const RegisterCommand kRegisterMenuBlurplan(kMenuBlurplan);

// The largest screen side the player reads.
constexpr long kBlurMaxSide = 16384;

int runMenuBlurplan(const Arguments& args)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (args.size() != 2 || !parseInt32(args[0], 1, kBlurMaxSide, width) ||
        !parseInt32(args[1], 1, kBlurMaxSide, height)) {
        return usageError(kMenuBlurplan);
    }
    using namespace mirel::app::menu::blur;
    const CaptureSquare square = captureSquareOf(0, 0, width, height);
    std::printf("read %dx%d at %d,%d\n", square.side, square.side, square.x, square.y);
    // The nearest half-size resize truncates the side.
    const std::int32_t texture = square.side / 2;
    const float sigma = sigmaForWidth(texture);
    std::printf("texture %dx%d sigma %g\n", texture, texture, sigma);
    const BoxFilter box = boxFilterFor(sigma);
    std::printf("l=%d r=%g wi=%u wo=%u\n", box.l, box.r, box.wi, box.wo);
    const Band band = bandOf(texture, texture);
    if (band.rows < texture) {
        std::printf("band rows %d-%d\n", band.firstRow, band.firstRow + band.rows - 1);
    } else {
        std::printf("band columns %d-%d\n", band.firstColumn, band.firstColumn + band.columns - 1);
    }
    return kExitOk;
}

} // namespace
} // namespace dvtool
