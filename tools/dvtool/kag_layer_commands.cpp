// dvtool kag place and kag mover: a runtime layer placed or moved from the
// command line.
//
// "place CODE IWxIH WxH" places a layer with an image of IW x IH by the
// position code (one character: l L c R r a, or any other) in a window of
// W x H, story mode 0, and prints "x <virtual x> screen <x> <y>".
// "mover linear|spline PATH --segment MS [--power P] --at T,..." moves a
// layer along the path text (from its first point) and prints, for each
// time in ms, "<time> <x> <y> <opacity> <run|end>"; once a mover ends the
// layer keeps it no longer.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "NumberArgs.h"
#include "kag_layer_commands.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/LinearMovers.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace dvtool {
namespace {

using mirel::app::krkrz::KAGLayer;

bool parseSize(const std::string& text, std::int32_t& width, std::int32_t& height)
{
    std::string first;
    std::string second;
    return splitPair(text, 'x', first, second) && parseInt32(first, 1, 16384, width) &&
           parseInt32(second, 1, 16384, height);
}

int runPlace(const Arguments& args)
{
    std::int32_t imageWidth = 0;
    std::int32_t imageHeight = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (args.size() != 4 || args[1].size() != 1 || !parseSize(args[2], imageWidth, imageHeight) ||
        !parseSize(args[3], width, height)) {
        return kExitUsage;
    }
    mirel::app::krkrz::Renderer::setWindowSize(width, height);
    mirel::app::krkrz::KAGService::instance().setStoryMode(0);
    KAGLayer layer(1, "0");
    layer.setImageTexture(std::make_shared<mirel::app::krkrz::ComponentTexture>("image", imageWidth, imageHeight), 0,
                          0);
    layer.setPosCode(static_cast<unsigned char>(args[1][0]), 0.0f, true);
    std::printf("x %g screen %g %g\n", layer.x(), layer.screenX(), layer.screenY());
    return kExitOk;
}

bool parseTimes(const std::string& text, std::vector<std::int32_t>& times)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        std::int32_t time = 0;
        if (!parseInt32(piece, 0, 1 << 30, time)) {
            return false;
        }
        times.push_back(time);
        if (comma == std::string::npos) {
            return true;
        }
        start = comma + 1;
    }
    return false;
}

int runMover(const Arguments& args)
{
    if (args.size() < 3 || (args[1] != "linear" && args[1] != "spline")) {
        return kExitUsage;
    }
    std::int32_t segment = -1;
    float power = 0.0f;
    std::vector<std::int32_t> times;
    for (std::size_t i = 3; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            return kExitUsage;
        }
        const bool ok = args[i] == "--segment" ? parseInt32(args[i + 1], 0, 1 << 30, segment)
                        : args[i] == "--power" ? parseFloat(args[i + 1], power)
                        : args[i] == "--at"    ? parseTimes(args[i + 1], times)
                                               : false;
        if (!ok) {
            return kExitUsage;
        }
    }
    if (segment < 0 || times.empty()) {
        return kExitUsage;
    }
    namespace Kag = mirel::app::krkrz::Kag;
    using mirel::app::krkrz::MagnifyOption;
    Kag::setNow(0);
    KAGLayer layer(1, "0");
    MagnifyOption option;
    option.flags = MagnifyOption::kNotContinuous;
    if (args[1] == "spline") {
        layer.startSplineMove(nullptr, {}, option, args[2], power, segment);
    } else {
        layer.startLinearMove(nullptr, {}, option, args[2], power, segment);
    }
    if (!layer.mover()) {
        return failure("the path has no point");
    }
    for (const std::int32_t time : times) {
        Kag::setNow(time);
        const bool running = layer.mover() && layer.mover()->apply(layer);
        if (!running) {
            layer.setMover(nullptr, false);
        }
        std::printf("%d %g %g %d %s\n", time, layer.x(), layer.y(), layer.opacity(), running ? "run" : "end");
    }
    return kExitOk;
}

} // namespace

std::optional<int> runKagLayerCommand(const Arguments& args)
{
    if (args.empty()) {
        return std::nullopt;
    }
    if (args[0] == "place") {
        return runPlace(args);
    }
    if (args[0] == "mover") {
        return runMover(args);
    }
    return std::nullopt;
}

} // namespace dvtool
