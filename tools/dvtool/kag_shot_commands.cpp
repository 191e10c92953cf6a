// dvtool kag shot --data D [--divide N] [--frames F] [--pixel X,Y]...
// [--fade-ms T,T...] [--golden G [--tolerance T]] [--utc TIME] SCRIPT: plays SCRIPT the way the story frame
// does on a hidden GLFW window (the shader table loaded, the Kag module's
// initialize and LoadScenario, one update of 1/60 s a frame, both draws
// after every update that advanced the clock) until F frames (default 30)
// advanced the clock; frames spent waiting for loads do not count, so a
// slow machine takes the same picture. Then the text target is drawn over
// the game target with blend mode 1 and the result read back.
//
// --divide N sets the game frame's resolution_divide (the targets of the
// 1920 x 1080 renderer shrink by 2^N). --pixel prints "pixel X Y R G B"
// (X, Y from the top left). --fade-ms takes, once a crossfade starts, a
// picture at each of those times after its start (ascending) and prints
// "fade T pixel X Y R G B" for every --pixel; the clock is stepped to each
// time exactly. At least two frames follow the last, then the layers are
// dumped to the log. --golden compares with a PPM: "golden match",
// or "golden mismatch <count>" and exit 1, a pixel matching when every
// channel is within T (default 0). With DRAVEL_UPDATE_GOLDEN=1 in the
// environment the golden is written from the picture instead. --utc
// "YYYY-MM-DDTHH:MM:SSZ" holds the engine's wall clock at that time, which
// the shrine's background and its random seed read. The log goes to stderr
// from the info level on.
#include "kag_shot_commands.h"

#include <GL/glew.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DataFolderOptions.h"
#include "GameDataRootsScope.h"
#include "LoaderWait.h"
#include "NumberArgs.h"
#include "ShotPpm.h"
#include "kag_script_check.h"
#include "kag_shrine_commands.h"
#include "dravel/fw/time/Time.h"
#include "dravel/fw/platform/GlDriverStart.h"
#include "game/app/frame/story/StoryKagHost.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/GlewGlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"
#include "game/app/loader/Loader.h"
#include "game/app/loader/LoaderEnvironment.h"
#include "orlet/OlLogger.h"

namespace dvtool {
namespace {

using shotppm::ShotImage;

namespace krkrz = mirel::app::krkrz;
using mirel::app::loader::Loader;

constexpr float kShotFrameTime = 1.0f / 60.0f;
constexpr std::int32_t kShotDefaultFrames = 30;
constexpr std::int32_t kShotMaxFrames = 100000;
// Updates that did not advance the clock (loads) before the shot gives up.
constexpr std::int32_t kShotMaxIdleUpdates = 100000;
constexpr std::int32_t kShotMaxDivide = 3;
constexpr std::int32_t kShotMaxFadeMs = 600000;
// Frames drawn after the last fade picture: the crossfade ends in the
// first, the retired picture leaves the layer set in its draw.
constexpr std::int32_t kShotFramesAfterFade = 2;

struct ShotPixel {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct ShotOptions {
    DataFolderOptions data;
    std::int32_t divide = 0;
    std::int32_t frames = kShotDefaultFrames;
    std::vector<ShotPixel> pixels;
    std::vector<std::int32_t> fadeTimes;
    std::string golden;
    std::int32_t tolerance = 0;
    std::optional<std::int64_t> utc;
    std::string script;
};

bool readShotPixel(const std::string& text, ShotPixel& pixel)
{
    std::string x;
    std::string y;
    return splitPair(text, ',', x, y) && parseInt32(x, 0, 16383, pixel.x) && parseInt32(y, 0, 16383, pixel.y);
}

// "T,T,...": ascending times in milliseconds.
bool readFadeTimes(const std::string& text, std::vector<std::int32_t>& times)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        std::int32_t time = 0;
        if (!parseInt32(text.substr(start, comma - start), 0, kShotMaxFadeMs, time) ||
            (!times.empty() && time < times.back())) {
            return false;
        }
        times.push_back(time);
        if (comma == std::string::npos) {
            return true;
        }
        start = comma + 1;
    }
}

bool readShotOptions(const Arguments& args, ShotOptions& options)
{
    std::size_t at = 1;
    for (; at + 1 < args.size() && args[at].starts_with("--"); at += 2) {
        const std::string& option = args[at];
        const std::string& value = args[at + 1];
        bool good = true;
        if (option == "--data") {
            options.data.dataDirectory = value;
        } else if (option == "--divide") {
            good = parseInt32(value, 0, kShotMaxDivide, options.divide);
        } else if (option == "--frames") {
            good = parseInt32(value, 1, kShotMaxFrames, options.frames);
        } else if (option == "--pixel") {
            good = readShotPixel(value, options.pixels.emplace_back());
        } else if (option == "--fade-ms") {
            good = options.fadeTimes.empty() && readFadeTimes(value, options.fadeTimes);
        } else if (option == "--golden") {
            options.golden = value;
        } else if (option == "--tolerance") {
            good = parseInt32(value, 0, 255, options.tolerance);
        } else if (option == "--utc") {
            std::int64_t utc = 0;
            good = parseUtcText(value, utc);
            options.utc = utc;
        } else {
            good = false;
        }
        if (!good) {
            return false;
        }
    }
    if (at + 1 != args.size() || options.data.dataDirectory.empty()) {
        return false;
    }
    options.script = args[at];
    return true;
}

// The text target drawn over the game target as the frames show them, read
// back top row first.
ShotImage readShotStage()
{
    ShotImage image;
    krkrz::FramebufferObject* game = krkrz::Renderer::gameTargetBuffer();
    krkrz::FramebufferObject* text = krkrz::Renderer::textTargetBuffer();
    if (game == nullptr || text == nullptr || !game->bind()) {
        return image;
    }
    text->mesh().drawWithMatrix(1, nullptr, 0xFFFFFFFFu, nullptr, 0.0f, 1.0f,
                                krkrz::kDrawNearest | krkrz::kDrawNoQuake);
    image.width = game->bufferWidth();
    image.height = game->bufferHeight();
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> rgba(row * static_cast<std::size_t>(image.height));
    krkrz::GlBackend::current().pixelStorei(GL_PACK_ALIGNMENT, 1);
    krkrz::GlBackend::current().readPixels(0, 0, image.width, image.height, rgba.data());
    game->unbind();
    image.rgb.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
    for (std::int32_t y = 0; y < image.height; ++y) {
        const std::uint8_t* from = &rgba[static_cast<std::size_t>(image.height - 1 - y) * row];
        std::uint8_t* to = &image.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 3];
        for (std::int32_t x = 0; x < image.width; ++x) {
            std::memcpy(to + x * 3, from + x * 4, 3);
        }
    }
    return image;
}

// The RGB of `pixel`, which lies inside the image.
const std::uint8_t* shotPixel(const ShotImage& image, const ShotPixel& pixel)
{
    return &image.rgb[(static_cast<std::size_t>(pixel.y) * static_cast<std::size_t>(image.width) +
                       static_cast<std::size_t>(pixel.x)) *
                      3];
}

void printFadePixels(std::int32_t time, const std::vector<ShotPixel>& pixels, const ShotImage& image)
{
    for (const ShotPixel& pixel : pixels) {
        if (pixel.x >= image.width || pixel.y >= image.height) {
            continue;
        }
        const std::uint8_t* p = shotPixel(image, pixel);
        std::printf("fade %d pixel %d %d %d %d %d\n", time, pixel.x, pixel.y, p[0], p[1], p[2]);
    }
}

// The pictures of --fade-ms: the clock stepped to each time after the
// crossfade's start, in frames of at most 1/60 s. False when the loader
// stalls.
bool shootFade(const ShotOptions& options, Loader& loader, std::int32_t start)
{
    namespace Kag = krkrz::Kag;
    for (const std::int32_t time : options.fadeTimes) {
        while (Kag::now() - start < time) {
            if (!dvtool::waitForLoader([&loader] { return !loader.hasPendingWork(); })) {
                return false;
            }
            const std::int32_t left = time - (Kag::now() - start);
            const float step = std::min(kShotFrameTime, static_cast<float>(left) / 1000.0f);
            loader.update(step);
            Kag::update(step);
            Kag::DrawGameLayer();
            Kag::DrawTextLayer();
        }
        printFadePixels(time, options.pixels, readShotStage());
    }
    return true;
}

// The story frame's part: initialize, LoadScenario, updates of 1/60 s until
// `frames` of them advanced the clock, each of those drawn.
int playShotFrames(const ShotOptions& options, Loader& loader)
{
    namespace Kag = krkrz::Kag;
    Kag::initialize(mirel::app::frame::story::storyKagHost());
    Kag::LoadScenario(options.script, nullptr, 0);
    std::int32_t drawn = 0;
    std::int32_t idle = 0;
    std::int32_t target = options.frames;
    bool fadePending = !options.fadeTimes.empty();
    while (drawn < target) {
        if (!dvtool::waitForLoader([&loader] { return !loader.hasPendingWork(); })) {
            return failure("the loader did not finish its work within 30 s");
        }
        loader.update(kShotFrameTime);
        const std::int32_t before = Kag::now();
        const bool ended = Kag::update(kShotFrameTime) != 0;
        if (Kag::now() != before) {
            Kag::DrawGameLayer();
            Kag::DrawTextLayer();
            ++drawn;
            idle = 0;
        } else if (++idle > kShotMaxIdleUpdates) {
            return failure("the clock did not advance");
        }
        if (fadePending && Kag::crossfadeStart() != 0) {
            fadePending = false;
            if (!shootFade(options, loader, Kag::crossfadeStart())) {
                return failure("the loader did not finish its work within 30 s");
            }
            target = std::max(target, drawn + kShotFramesAfterFade);
        }
        if (ended) {
            break;
        }
    }
    if (fadePending) {
        return failure("no crossfade started within " + std::to_string(drawn) + " frames");
    }
    if (!options.fadeTimes.empty()) {
        krkrz::Kag::dumpLayers();
    }
    return kExitOk;
}

int reportShot(const ShotOptions& options, const ShotImage& image)
{
    if (image.width == 0) {
        return failure("the game target could not be read");
    }
    for (const ShotPixel& pixel : options.pixels) {
        if (pixel.x >= image.width || pixel.y >= image.height) {
            return failure("pixel " + std::to_string(pixel.x) + "," + std::to_string(pixel.y) + " is outside " +
                           std::to_string(image.width) + "x" + std::to_string(image.height));
        }
        const std::uint8_t* p = shotPixel(image, pixel);
        std::printf("pixel %d %d %d %d %d\n", pixel.x, pixel.y, p[0], p[1], p[2]);
    }
    if (options.golden.empty()) {
        return kExitOk;
    }
    const char* update = std::getenv("DRAVEL_UPDATE_GOLDEN");
    if (update != nullptr && std::strcmp(update, "1") == 0) {
        if (!shotppm::saveGolden(options.golden, image)) {
            return failure("cannot write " + options.golden);
        }
        std::printf("golden written\n");
        return kExitOk;
    }
    ShotImage golden;
    if (!shotppm::loadShot(options.golden, golden)) {
        return failure("cannot read the golden " + options.golden);
    }
    const std::int64_t mismatches = shotppm::countShotMismatches(image, golden, options.tolerance);
    if (mismatches == 0) {
        std::printf("golden match\n");
        return kExitOk;
    }
    std::printf("golden mismatch %lld\n", static_cast<long long>(mismatches));
    return kExitFailed;
}

// A hidden window for the GL context; the stage is drawn into framebuffers.
int shootWithWindow(const ShotOptions& options, Loader& loader)
{
    std::optional<dravel::fw::platform::GlDriverStart> driverStart(std::in_place);
    if (glfwInit() != GLFW_TRUE) {
        return failure("glfwInit failed (is DISPLAY set?)");
    }
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    GLFWwindow* window = glfwCreateWindow(64, 64, "dvtool kag shot", nullptr, nullptr);
    if (window == nullptr) {
        return failure("cannot create a GL window");
    }
    glfwMakeContextCurrent(window);
    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    driverStart.reset();
    int result = kExitOk;
    if (glew != GLEW_OK || !krkrz::GlewGlBackend::contextReady()) {
        result = failure("GLEW could not start on the window's context");
    } else {
        krkrz::GlBackend::install(&krkrz::GlewGlBackend::instance());
        krkrz::RendererGLSL::loadShaderTable();
        const GameDataRootsScope roots;
        result = playShotFrames(options, loader);
        if (result == kExitOk) {
            result = reportShot(options, readShotStage());
        }
        krkrz::Kag::terminate();
        krkrz::RendererGLSL::destroyShaderTable();
        krkrz::GlBackend::install(nullptr);
    }
    glfwDestroyWindow(window);
    // GLFW is not terminated: that unloads the GL driver, after which the
    // leak checker can no longer name (and so suppress) the driver's own
    // allocations. The process ends here anyway.
    return result;
}

int runKagShot(const ShotOptions& options)
{
    attachStderrSink();
    orlet::OlLogger::setThreshold(static_cast<std::int32_t>(orlet::OlLogLevel::Info));
    applyDataFolderOptions(options.data);
    // Before the renderer is made: it reads the divisor once.
    mirel::app::loader::environment::setResolutionDivide(options.divide);
    if (options.utc) {
        dravel::fw::time::Time::setWallClock([utc = *options.utc] { return utc; });
    }
    return runWithLoader(options.data.dataDirectory, [&options](Loader& loader) {
        if (!kagScriptFound(loader, options.script)) {
            return failure("the script " + options.script + " is not in " + options.data.dataDirectory);
        }
        return shootWithWindow(options, loader);
    });
}

} // namespace

std::optional<int> runKagShotCommand(const Arguments& args)
{
    if (args.empty() || args[0] != "shot") {
        return std::nullopt;
    }
    ShotOptions options;
    if (!readShotOptions(args, options)) {
        return kExitUsage;
    }
    return runKagShot(options);
}

} // namespace dvtool
