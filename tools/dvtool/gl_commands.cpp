// dvtool gl: the KAG renderer's GL helpers from the command line.
// "texture WxH..." makes a component texture of each size on the null GL
// backend and prints "CreateTexture {w, h} => {storage w, storage h}" from
// the texture made. "glerror CODE..." logs each GL error code (hex with 0x)
// as the renderer does, one line each on standard output. "shaders" makes
// an offscreen GL context, loads the named-shader table and prints
// "<n> <name> linked|unlinked" in registration order, then whether "blur2"
// (the source of "blur") is registered. "renderer" and "quad" are in
// gl_renderer_commands.cpp.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Command.h"
#include "gl_renderer_commands.h"
#include "fw/platform/null/OffscreenGl.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/GlewGlBackend.h"
#include "game/app/krkrz/Renderer/RendererGL.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"
#include "orlet/OlLogger.h"

namespace dvtool {
namespace {

namespace krkrz = mirel::app::krkrz;

int runGl(const Arguments& args);

const Command kGl{"gl",
                  "texture WxH... | glerror CODE... | shaders | renderer WxH [--divisor N] | "
                  "quad --screen WxH --image WxH [--flag0]",
                  "texture: the storage size of a component texture per picture size; "
                  "glerror: the renderer's log line per GL error code; "
                  "shaders: compiles the named shaders on an offscreen context and prints their link state; "
                  "renderer: the renderer's sizing for a window; "
                  "quad: the box of a picture drawn through a centred quad on an offscreen context",
                  runGl};
const RegisterCommand kRegisterGl(kGl);

bool parseTextureSize(const std::string& text, int& width, int& height)
{
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != 'x') {
        return false;
    }
    const char* rest = end + 1;
    const long h = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || w < 0 || h < 0 || w > krkrz::ComponentTexture::kMaxSide ||
        h > krkrz::ComponentTexture::kMaxSide) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

int runGlTexture(const Arguments& args)
{
    for (std::size_t i = 1; i < args.size(); ++i) {
        int width = 0;
        int height = 0;
        if (!parseTextureSize(args[i], width, height)) {
            return usageError(kGl);
        }
        const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        const auto texture = krkrz::ComponentTexture::CreateTextureRO(0, width, height, pixels.data(), 1.0f, "", 0);
        std::printf("CreateTexture {%d, %d} => {%d, %d}\n", texture->width(), texture->height(),
                    texture->storageWidth(), texture->storageHeight());
    }
    return kExitOk;
}

void printGlLogToStdout(orlet::OlLogLevel level, const char* text)
{
    (void)level;
    std::fputs(text, stdout); // the line carries its newline
}

int runGlError(const Arguments& args)
{
    auto* sink = new orlet::OlLogSinkImpl(&printGlLogToStdout);
    if (!orlet::OlLogger::getSlots().add(sink)) {
        delete sink;
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        char* end = nullptr;
        const unsigned long code = std::strtoul(args[i].c_str(), &end, 16);
        if (end == args[i].c_str() || *end != '\0' || code > 0xFFFFFFFFul) {
            return usageError(kGl);
        }
        krkrz::RendererGL::logGLError("dvtool gl glerror", static_cast<std::uint32_t>(code), "gl_commands", 1);
    }
    return kExitOk;
}

int runShaders()
{
    attachStderrSink();
    const std::unique_ptr<dravel::fw::platform::OffscreenGl> gl = dravel::fw::platform::OffscreenGl::create(16, 16);
    if (gl == nullptr || !krkrz::GlewGlBackend::contextReady()) {
        return failure("no offscreen GL context");
    }
    krkrz::GlBackend::install(&krkrz::GlewGlBackend::instance());
    krkrz::RendererGLSL::loadShaderTable();
    int row = 0;
    for (const krkrz::RendererGLSL::TableRow& entry : krkrz::RendererGLSL::table()) {
        std::printf("%d %s %s\n", ++row, entry.name,
                    krkrz::RendererGLSL::getProgram(entry.name) != nullptr ? "linked" : "unlinked");
    }
    const bool blur2 = krkrz::RendererGLSL::registry().count("blur2") != 0;
    std::printf("blur2 %s\n", blur2 ? "registered" : "not registered");
    krkrz::RendererGLSL::destroyShaderTable();
    krkrz::GlBackend::install(nullptr);
    return kExitOk;
}

int runGl(const Arguments& args)
{
    if (args.empty()) {
        return usageError(kGl);
    }
    if (args[0] == "texture" && args.size() > 1) {
        return runGlTexture(args);
    }
    if (args[0] == "glerror" && args.size() > 1) {
        return runGlError(args);
    }
    if (args[0] == "shaders" && args.size() == 1) {
        return runShaders();
    }
    if (args[0] == "renderer" || args[0] == "quad") {
        const int result = args[0] == "renderer" ? runGlRenderer(args) : runGlQuad(args);
        return result == kExitUsage ? usageError(kGl) : result;
    }
    return usageError(kGl);
}

} // namespace
} // namespace dvtool
