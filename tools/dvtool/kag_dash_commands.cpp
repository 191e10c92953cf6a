// dvtool kag dashpath --path PATH --time MS --at T,... --screen W: a dash
// with "path" PATH and "time" MS on a 100 x 100 picture layer at screen
// (0, 0) of a W-wide 16:9 window (null GL backend); after one update at
// each time T (ms after the dash's start) prints "<T> x <x> scale <z>", the
// left edge of the drawn picture in window pixels and its magnification,
// both read back from the quad the dash drew.
#include "kag_dash_commands.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "NumberArgs.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace dvtool {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;

// Finds out where a dash puts its picture by running a real one and reading the drawn vertices,
// with no path arithmetic of its own. The options are checked in full before the renderer, the
// clock or the shared stage is touched. One layer then gets a picture and a dash, and for each
// requested time the clock is set, the dash updated and the quad turned back into window pixels.
constexpr long kDashMaxMs = 1L << 30;
constexpr std::int32_t kDashPictureSide = 100;
constexpr long kDashMinScreen = 16;

// A zero screen and an empty list mean "not given". Path and time have no such mark, since an
// empty path and a time of 0 are accepted, so readOptions tracks those two with flags.
struct DashPathOptions {
    std::string path;
    std::int32_t time = 0;
    std::vector<std::int32_t> times;
    std::int32_t screen = 0;
};

bool parseDashTimes(const std::string& text, std::vector<std::int32_t>& times)
{
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = text.find(',', from);
        // Without a further comma the count is npos, which takes the rest of the text. "0,500"
        // gives "0" and then "500".
        const std::string item = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        std::int32_t time = 0;
        if (!parseInt32(item, 0, kDashMaxMs, time)) {
            return false;
        }
        times.push_back(time);
        if (comma == std::string::npos) {
            return true;
        }
        from = comma + 1;
    }
}

// Reads name and value in pairs after the subcommand word. A repeated option replaces the earlier
// value, except "--at", which adds its times to the list.
bool readOptions(const Arguments& args, DashPathOptions& options)
{
    bool path = false;
    bool time = false;
    for (std::size_t i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            return false;
        }
        const std::string& value = args[i + 1];
        if (args[i] == "--path") {
            options.path = value;
            path = true;
        } else if (args[i] == "--time") {
            time = parseInt32(value, -kDashMaxMs, kDashMaxMs, options.time);
            if (!time) {
                return false;
            }
        } else if (args[i] == "--at") {
            if (!parseDashTimes(value, options.times)) {
                return false;
            }
        } else if (args[i] == "--screen") {
            if (!parseInt32(value, kDashMinScreen, krkrz::ComponentTexture::kMaxSide, options.screen)) {
                return false;
            }
        } else {
            return false;
        }
    }
    return path && time && !options.times.empty() && options.screen != 0;
}

int runDashPath(const DashPathOptions& options)
{
    krkrz::GlBackend::install(nullptr);
    // Integer division: 1280 gives 720. The minimum width of 16 still gives a height of 9.
    krkrz::Renderer::setWindowSize(options.screen, options.screen * 9 / 16);
    const auto& stage = krkrz::KAGService::instance().stateManager();
    const auto layer = stage->layerSet()->createLayer(nullptr, krkrz::kPictureLayerKind, "1");
    auto picture = std::make_shared<krkrz::ComponentTexture>("dash", kDashPictureSide, kDashPictureSide);
    picture->flags = krkrz::ComponentTexture::kFlagScaledSize;
    layer->setImageTexture(picture, 0, 0);
    layer->setScreenPosition(0.0f, 0.0f);
    layer->startDash(nullptr, {{"path", options.path}, {"time", std::to_string(options.time)}});
    // The requested times count from the dash's own start, so the clock need not begin at 0.
    const std::int32_t start = layer->runningDash()->start();
    const krkrz::ComponentMesh& mesh = *layer->meshes().at(1);
    const float half = krkrz::Renderer::intScreenWidth() / 2.0f;
    for (const std::int32_t at : options.times) {
        Kag::setNow(start + at);
        layer->runningDash()->update();
        const auto& quad = mesh.vertices();
        if (quad.size() != 4) {
            std::fprintf(stderr, "dashpath: nothing drawn at %d\n", at);
            return kExitFailed;
        }
        // Vertex x runs from -1 to 1 across the window. With a half width of 640, corners at -1
        // and -0.6875 give x 0 and a width of 200 pixels, so scale 2 for the 100-pixel picture.
        const float x = quad[0].x * half + half;
        const float scale = (quad[2].x - quad[0].x) * half / static_cast<float>(kDashPictureSide);
        std::printf("%d x %g scale %g\n", at, static_cast<double>(x), static_cast<double>(scale));
    }
    // The stage belongs to the service and outlives this function, so the layer has to be removed
    // explicitly.
    stage->clearLayers();
    krkrz::ComponentTexture::releaseBuiltIns();
    return kExitOk;
}

} // namespace

std::optional<int> runKagDashCommand(const Arguments& args)
{
    if (args.empty() || args[0] != "dashpath") {
        return std::nullopt;
    }
    DashPathOptions options;
    if (!readOptions(args, options)) {
        return kExitUsage;
    }
    return runDashPath(options);
}

} // namespace dvtool
