// Reads the input as a move tag's path text: the looping moves' path
// reader, a layer's move path (continuing and not), the attached loop's key
// reader, the affine groups of "_move", and the movers made from them run
// over a few frames. Whatever the bytes, nothing reads past a group, the
// point and colour lists stay the same length and the layer's opacity stays
// within 0 to 255. The same bytes go to the haze wave reader: at most three
// triples, zeros beyond the count; and as "waves" and "lwaves" to a layer,
// which counts the triples of the bytes up to a NUL (a tag's values are C
// strings) and draws a few haze frames from them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/motion/AffinePath.h"
#include "game/app/krkrz/stage/AffineMover.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/LinearMovers.h"
#include "game/app/krkrz/motion/MovePath.h"
#include "game/app/krkrz/stage/RestiveMovers.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/Renderer.h"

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

    // The same bytes as the "affine" groups of "_move": one key per group at
    // most, and the affine mover run over the keys keeps the layer's opacity
    // within 0 to 255 whatever the groups' opacities.
    {
        std::vector<AffineKey> keys{AffineKey{}};
        appendAffinePoints(text, keys);
        check(keys.size() <= 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '(')));
        KAGLayer turned(1, "2");
        LinearMoverWithAffine affine(nullptr, keys, 1.0f, 500, 0);
        runFrames(affine, turned);
        check(turned.opacity() >= 0 && turned.opacity() <= 255);
    }

    HazeWaveList waves;
    const std::int32_t count = parseHazeWaves(text, waves);
    check(count >= 0 && count <= kMaxHazeWaves);
    for (std::int32_t i = count; i < kMaxHazeWaves; ++i) {
        const HazeWave& unused = waves[static_cast<std::size_t>(i)];
        check(unused.factor == 0.0f && unused.phase == 0.0f && unused.amplitude == 0.0f);
    }
    KAGLayer hazy(1, "haze");
    hazy.setImageTexture(std::make_shared<ComponentTexture>("pic", 16, 16), 0, 0);
    hazy.setupWaves(-1, {{"waves", text}, {"lwaves", text}, {"speed", text}, {"cycle", text}}, false, 1, false);
    HazeWaveList tagWaves;
    const std::int32_t tagCount = parseHazeWaves(text.c_str(), tagWaves);
    check(layerLocal(hazy).hazewavecount_ == tagCount && layerLocal(hazy).hazelwavecount_ == tagCount);
    for (const std::int32_t now : {0, 400, 100000}) {
        Kag::setNow(now);
        Renderer::clearDrawLog();
        (void)hazy.updateFrame(true);
    }
    Kag::setNow(0);
    Renderer::clearDrawLog();
    return 0;
}
