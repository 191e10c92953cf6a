// Reads the input as a move tag's path text: the looping moves' path
// reader, a layer's move path (continuing and not), the attached loop's key
// reader, and the movers made from them run over a few frames. Whatever the
// bytes, nothing reads past a group, the point and colour lists stay the
// same length and the layer's opacity stays within 0 to 255.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/krkrz/KAGLayer.h"
#include "game/app/krkrz/Kag.h"
#include "game/app/krkrz/LinearMovers.h"
#include "game/app/krkrz/MovePath.h"
#include "game/app/krkrz/RestiveMovers.h"

namespace {

using namespace mirel::app::krkrz;

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void runFrames(IMover& mover, KAGLayer& layer)
{
    for (const std::int32_t now : {0, 1, 99, 250, 1000, 100000}) {
        Kag::setNow(now);
        (void)mover.apply(layer);
    }
    Kag::setNow(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Kag::setNow(0);

    std::vector<MovePoint> points;
    std::vector<std::uint32_t> colours;
    parseMovePath(points, colours, text);
    check(points.size() == colours.size());
    for (const std::uint32_t colour : colours) {
        check((colour & 0x00FFFFFFu) == 0x00FFFFFFu);
    }

    for (const std::uint8_t flags : {std::uint8_t{0}, MagnifyOption::kNotContinuous}) {
        KAGLayer layer(1, "0");
        MagnifyOption option;
        option.flags = flags;
        std::vector<MovePoint> layerPoints;
        std::vector<std::uint32_t> layerColours;
        layer.buildMovePath(option, layerPoints, layerColours, text);
        check(layerPoints.size() == layerColours.size());
        check(layerPoints.size() == points.size() + (flags == 0 ? 1 : 0));
        if (!layerPoints.empty()) {
            SplineMover spline(nullptr, layerPoints, layerColours, 1.0f, 250, 0);
            runFrames(spline, layer);
            check(layer.opacity() >= 0 && layer.opacity() <= 255);
        }
    }

    KAGLayer looping(1, "1");
    AttachRestiveMover2 attached(points, colours, 0.0f, 700, 0, true, {{"path", text}});
    attached.parsePath(text);
    runFrames(attached, looping);
    RestiveMover restive(points, colours, 0.0f, 0, 0, true, {{"path", text}});
    runFrames(restive, looping);
    return 0;
}
