// dvtool gl renderer: "content C at X", the factor pairs and the size of the
// screen buffers, numbers as %.7g. dvtool gl quad: "box LEFT TOP RIGHT
// BOTTOM" of the red pixels read back (right and bottom exclusive, y down).
#include "gl_renderer_commands.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fw/platform/null/OffscreenGl.h"
#include "game/app/krkrz/Renderer/ComponentMesh.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/GlewGlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"
#include "game/app/loader/LoaderEnvironment.h"

namespace dvtool {
namespace {

namespace krkrz = mirel::app::krkrz;

// The largest window side the renderer takes (its Init takes 16-bit sizes).
constexpr long kRendererMaxSide = 16384;

// Reads "WxH" in decimal with both sides from 1 to `limit`. The first number must stop at the 'x'
// and the second at the end of the text, so "640x480" passes and "640x480x" does not. `width` and
// `height` are written only on success.
bool parseRendererSize(const std::string& text, long limit, int& width, int& height)
{
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != 'x') {
        return false;
    }
    const char* rest = end + 1;
    const long h = std::strtol(rest, &end, 10);
    // The range is checked while the values are still long. A number too large for strtol comes
    // back as LONG_MAX and fails the limit, so the casts below lose nothing.
    if (end == rest || *end != '\0' || w <= 0 || h <= 0 || w > limit || h > limit) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The shift setting of a power-of-two divisor; -1 for anything else.
int rendererDivisorShift(const std::string& text)
{
    char* end = nullptr;
    const long divisor = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0') {
        return -1;
    }
    // Shifts 0 to 7 cover the divisors 1 to 128: "8" gives 3, while "6" matches no power of two
    // and gives -1.
    for (int shift = 0; shift < 8; ++shift) {
        if (divisor == (1L << shift)) {
            return shift;
        }
    }
    return -1;
}

// Left and top are inclusive, right and bottom exclusive, so the width is right - left. The edges
// mean nothing while `any` is false.
struct RedBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool any = false;
};

// Rows come bottom first from GL; the box is given with y running down.
RedBox findRedBox(const std::vector<std::uint8_t>& pixels, int width, int height)
{
    RedBox box;
    for (int row = 0; row < height; ++row) {
        // With a height of 480, row 0 becomes y 479 and row 479 becomes y 0.
        const int y = height - 1 - row;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &pixels[(static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                             static_cast<std::size_t>(x)) *
                                            4];
            // The thresholds leave room for blending: a red edge pixel mixed with the black
            // background still counts from half strength up. Alpha is not looked at.
            if (p[0] < 128 || p[1] > 64 || p[2] > 64) {
                continue;
            }
            // The first match sets the whole box to one pixel. Taking the minimum against the zero
            // defaults instead would pin left and top at 0.
            if (!box.any) {
                box = {x, y, x + 1, y + 1, true};
                continue;
            }
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

} // namespace

int runGlRenderer(const Arguments& args)
{
    int width = 0;
    int height = 0;
    // args[0] is still "renderer", so two words mean a size alone and four a size with "--divisor
    // N".
    if (args.size() != 2 && args.size() != 4) {
        return kExitUsage;
    }
    if (!parseRendererSize(args[1], kRendererMaxSide, width, height)) {
        return kExitUsage;
    }
    if (args.size() == 4) {
        const int shift = rendererDivisorShift(args[3]);
        if (args[2] != "--divisor" || shift < 0) {
            return kExitUsage;
        }
        // The setting takes the shift and not the divisor: "--divisor 4" passes 2. It has to be in
        // place before Init works out the sizes.
        mirel::app::loader::environment::setResolutionDivide(shift);
    }
    krkrz::Renderer renderer;
    renderer.Init(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height));
    const krkrz::RendererValues& v = krkrz::Renderer::values();
    // The first figure is the content width of 800 virtual units: a factor of 1.5 prints 1200.
    std::printf("content %.7g at %.7g\n", static_cast<double>(v.contentPerVirtualX * 800.0f),
                static_cast<double>(v.contentOffsetX));
    std::printf("contentPerVirtual %.7g %.7g\n", static_cast<double>(v.contentPerVirtualX),
                static_cast<double>(v.contentPerVirtualY));
    std::printf("virtualPerContent %.7g %.7g\n", static_cast<double>(v.virtualPerContentX),
                static_cast<double>(v.virtualPerContentY));
    std::printf("screenPerVirtual %.7g %.7g\n", static_cast<double>(v.screenPerVirtualX),
                static_cast<double>(v.screenPerVirtualY));
    std::printf("hdPerScreen %.7g %.7g\n", static_cast<double>(v.hdPerScreenX), static_cast<double>(v.hdPerScreenY));
    const krkrz::FramebufferObject* buffer = krkrz::Renderer::screenBuffer(0);
    std::printf("buffers %dx%d storage %dx%d\n", buffer->bufferWidth(), buffer->bufferHeight(), buffer->textureWidth(),
                buffer->textureHeight());
    renderer.Term();
    return kExitOk;
}

// Options may come in any order, and a repeated one takes its last value. Setup runs context,
// backend, shader table, renderer, and the teardown goes the other way.
int runGlQuad(const Arguments& args)
{
    int screenW = 0;
    int screenH = 0;
    int imageW = 0;
    int imageH = 0;
    bool flag0 = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // An option that is the last word has no value and ends in the usage branch, so args[++i]
        // cannot run past the end.
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--screen" && hasValue) {
            if (!parseRendererSize(args[++i], kRendererMaxSide, screenW, screenH)) {
                return kExitUsage;
            }
        } else if (args[i] == "--image" && hasValue) {
            if (!parseRendererSize(args[++i], krkrz::ComponentTexture::kMaxSide, imageW, imageH)) {
                return kExitUsage;
            }
        } else if (args[i] == "--flag0") {
            flag0 = true;
        } else {
            return kExitUsage;
        }
    }
    // parseRendererSize accepts only positive sides, so 0 means that the option was not given.
    // Width and height are set together, which makes one test per size enough.
    if (screenW == 0 || imageW == 0) {
        return kExitUsage;
    }
    attachStderrSink();
    const std::unique_ptr<dravel::fw::platform::OffscreenGl> context =
        dravel::fw::platform::OffscreenGl::create(screenW, screenH);
    if (context == nullptr || !krkrz::GlewGlBackend::contextReady()) {
        return failure("no offscreen GL context");
    }
    krkrz::GlBackend::install(&krkrz::GlewGlBackend::instance());
    krkrz::RendererGLSL::loadShaderTable();
    // From here on a failure is only recorded in `result`, because an early return would skip the
    // teardown at the end.
    int result = kExitOk;
    {
        // The inner scope destroys the mesh and the renderer before the shader table and the
        // backend are taken away.
        krkrz::Renderer renderer;
        renderer.Init(static_cast<std::uint16_t>(screenW), static_cast<std::uint16_t>(screenH));
        std::vector<std::uint8_t> red(static_cast<std::size_t>(imageW) * static_cast<std::size_t>(imageH) * 4);
        // The vector starts zeroed, so setting the first and fourth byte of each pixel gives
        // opaque red.
        for (std::size_t i = 0; i < red.size(); i += 4) {
            red[i] = 255;
            red[i + 3] = 255;
        }
        const std::uint8_t flags = flag0 ? krkrz::ComponentTexture::kFlagScaledSize : 0;
        krkrz::ComponentMesh mesh(0);
        mesh.setTexture(krkrz::ComponentTexture::CreateTextureRO(0, imageW, imageH, red.data(), 1.0f, "red", flags), 0);
        mesh.buildCenteredQuad(0xFFFFFFFFu, 0, false);
        auto target = std::make_unique<krkrz::FramebufferObject>(screenW, screenH);
        if (!target->bind()) {
            result = failure("no framebuffer");
        } else {
            krkrz::Renderer::clearBuffer(0, 0, 0);
            mesh.draw({});
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(screenW) * static_cast<std::size_t>(screenH) * 4);
            // Reading pixels takes them from the bound framebuffer, so this must come before
            // unbind.
            krkrz::GlBackend::current().readPixels(0, 0, screenW, screenH, pixels.data());
            target->unbind();
            const RedBox box = findRedBox(pixels, screenW, screenH);
            if (box.any) {
                std::printf("box %d %d %d %d\n", box.left, box.top, box.right, box.bottom);
            } else {
                result = failure("nothing drawn");
            }
        }
        // The framebuffer is released by hand so that it goes before Term; left to the end of the
        // scope, it would go after it.
        target.reset();
        renderer.Term();
    }
    // `context` is declared outside the inner scope and lives until the return, so a GL context
    // still exists for this cleanup.
    krkrz::RendererGLSL::destroyShaderTable();
    krkrz::GlBackend::install(nullptr);
    return result;
}

} // namespace dvtool
