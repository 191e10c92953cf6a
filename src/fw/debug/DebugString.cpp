#include "dravel/fw/debug/DebugString.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

#include "dravel/fw/debug/DebugFont.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlDwScreenState.h"
#include "orlet/OlLogger.h"
#include "orlet/OlTexture.h"

namespace dravel::fw::debug {
namespace {

using orlet::dw::OlDwQueue;
using orlet::dw::OlDwVertex;

// Lines of the current frame; printf may come from any thread.
struct FrameText {
    std::mutex mutex;
    std::vector<std::string> lines;
    int glyphCount = 0;
};

FrameText& frameText()
{
    static FrameText frame;
    return frame;
}

// The font; touched on the GL thread only.
orlet::dw::OlRefPtr<orlet::dw::OlTexture>& fontTexture()
{
    static orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
    return texture;
}

void addGlyph(OlDwQueue& queue, orlet::dw::OlTexture* font, unsigned char byte, float x, float y)
{
    constexpr float kTexel = 1.0f / kDebugFontSide;
    const float u0 = static_cast<float>(byte % 16 * kDebugFontCellSide) * kTexel;
    const float v0 = static_cast<float>(byte / 16 * kDebugFontCellSide) * kTexel;
    const float u1 = u0 + kDebugFontGlyphWidth * kTexel;
    const float v1 = v0 + kDebugFontGlyphHeight * kTexel;
    const float x1 = x + DebugString::kGlyphAdvance;
    const float y1 = y + DebugString::kLineSpacing;
    OlDwVertex vertices[4];
    const float xs[] = {x, x1, x, x1};
    const float ys[] = {y, y, y1, y1};
    const float us[] = {u0, u1, u0, u1};
    const float vs[] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        vertices[i].x = xs[i];
        vertices[i].y = ys[i];
        vertices[i].u = us[i];
        vertices[i].v = vs[i];
        vertices[i].r = vertices[i].g = vertices[i].b = vertices[i].a = 255;
    }
    queue.addTriangleStrip(vertices, 4, font);
}

} // namespace

void DebugString::printf(const char* format, ...)
{
    if (!isDispDebugString()) {
        return;
    }
    char line[kMaxLineLength + 1];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (length < 0) {
        return;
    }
    const int glyphs = std::min(length, kMaxLineLength);
    int dropped = 0;
    {
        FrameText& frame = frameText();
        std::lock_guard lock(frame.mutex);
        const int kept = std::min(glyphs, kMaxFrameGlyphs - frame.glyphCount);
        dropped = glyphs - kept;
        // A line none of whose glyphs fit is not kept either.
        if (kept > 0 || glyphs == 0) {
            frame.lines.emplace_back(line, static_cast<std::size_t>(kept));
            frame.glyphCount += kept;
        }
    }
    for (int i = 0; i < dropped; ++i) {
        orlet::OlLogger::warn("DebugString: glyph dropped, the frame's %d glyphs are used up", kMaxFrameGlyphs);
    }
}

void DebugString::onDraw()
{
    const std::vector<std::string> lines = takeFrameLines();
    orlet::dw::OlTexture* font = fontTexture().get();
    if (font == nullptr || lines.empty()) {
        return;
    }
    OlDwQueue& queue = OlDwQueue::getInstance();
    // Alpha blending leaves the picture untouched under clear font pixels.
    const orlet::dw::OlDwScreenState state(queue);
    float y = 0.0f;
    for (const std::string& line : lines) {
        float x = 0.0f;
        for (const char c : line) {
            addGlyph(queue, font, static_cast<unsigned char>(c), x, y);
            x += kGlyphAdvance;
        }
        y += kLineSpacing;
    }
    queue.flushExplicit();
}

std::vector<std::string> DebugString::takeFrameLines()
{
    FrameText& frame = frameText();
    std::lock_guard lock(frame.mutex);
    frame.glyphCount = 0;
    return std::exchange(frame.lines, {});
}

void DebugString::setFontTexture(orlet::dw::OlTexture* texture)
{
    fontTexture().reset(texture);
}

bool DebugString::isReady()
{
    return static_cast<bool>(fontTexture());
}

} // namespace dravel::fw::debug
