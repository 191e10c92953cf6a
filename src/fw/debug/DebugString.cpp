#include "dravel/fw/debug/DebugString.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

#include "dravel/fw/debug/DebugFontLayout.h"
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

struct Line {
    int row = 0;
    std::string text;
};

// What the current frame printed and placed; printf may come from any thread.
struct FrameText {
    std::mutex mutex;
    std::vector<Line> lines;
    std::vector<DebugString::Placed> placed;
    int row = 0;
    int glyphCount = 0;
};

FrameText& frameText()
{
    static FrameText frame;
    return frame;
}

std::atomic<bool>& enabledFlag()
{
    static std::atomic<bool> enabled{false};
    return enabled;
}

// The font; touched on the GL thread only.
orlet::dw::OlRefPtr<orlet::dw::OlTexture>& fontTexture()
{
    static orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
    return texture;
}

// The queue packs red in the low byte; the texts' colours are ARGB.
void setColour(OlDwVertex& vertex, std::uint32_t argb)
{
    vertex.r = static_cast<std::uint8_t>(argb >> 16);
    vertex.g = static_cast<std::uint8_t>(argb >> 8);
    vertex.b = static_cast<std::uint8_t>(argb);
    vertex.a = static_cast<std::uint8_t>(argb >> 24);
}

void addBox(OlDwQueue& queue, const DebugString::Placed& box)
{
    const auto x0 = static_cast<float>(box.x);
    const auto y0 = static_cast<float>(box.y);
    const float xs[] = {x0, x0 + static_cast<float>(box.width), x0, x0 + static_cast<float>(box.width)};
    const float ys[] = {y0, y0, y0 + static_cast<float>(box.height), y0 + static_cast<float>(box.height)};
    OlDwVertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].x = xs[i];
        vertices[i].y = ys[i];
        setColour(vertices[i], box.colour);
    }
    queue.addTriangleStrip(vertices, 4, nullptr);
}

void addGlyph(OlDwQueue& queue, orlet::dw::OlTexture* font, unsigned char byte, float x, float y,
              std::uint32_t argb = 0xffffffff)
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
        setColour(vertices[i], argb);
    }
    queue.addTriangleStrip(vertices, 4, font);
}

// Keeps as many glyphs of `glyphs` as the frame has room for; the count of
// those dropped is returned for the warnings, given outside the lock.
int reserveGlyphs(FrameText& frame, int glyphs, int& kept)
{
    kept = std::min(glyphs, DebugString::kMaxFrameGlyphs - frame.glyphCount);
    frame.glyphCount += kept;
    return glyphs - kept;
}

void warnDropped(int dropped)
{
    for (int i = 0; i < dropped; ++i) {
        orlet::OlLogger::warn("DebugString: glyph dropped, the frame's %d glyphs are used up",
                              DebugString::kMaxFrameGlyphs);
    }
}

void place(int x, int y, std::uint32_t colour, const char* text, int length)
{
    if (length <= 0) {
        return;
    }
    int dropped = 0;
    {
        FrameText& frame = frameText();
        std::lock_guard lock(frame.mutex);
        int kept = 0;
        dropped = reserveGlyphs(frame, length, kept);
        frame.placed.push_back({x, y, 0, 0, colour, std::string(text, static_cast<std::size_t>(kept))});
    }
    warnDropped(dropped);
}

void placeBox(int x, int y, int width, int height, std::uint32_t colour)
{
    FrameText& frame = frameText();
    std::lock_guard lock(frame.mutex);
    frame.placed.push_back({x, y, width, height, colour, {}});
}

// The formatted text's length as `size` - 1 bytes keep it; -1 when the
// format fails.
int formatInto(char* text, std::size_t size, const char* format, va_list args)
{
    const int length = std::vsnprintf(text, size, format, args);
    return length < 0 ? -1 : std::min(length, static_cast<int>(size) - 1);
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
    const int glyphs = formatInto(line, sizeof line, format, args);
    va_end(args);
    if (glyphs < 0) {
        return;
    }
    int dropped = 0;
    {
        FrameText& frame = frameText();
        std::lock_guard lock(frame.mutex);
        int kept = 0;
        dropped = reserveGlyphs(frame, glyphs, kept);
        // A line none of whose glyphs fit is not kept either.
        if (kept > 0 || glyphs == 0) {
            frame.lines.push_back({frame.row++, std::string(line, static_cast<std::size_t>(kept))});
        }
    }
    warnDropped(dropped);
}

void DebugString::printfAt(int x, int y, std::uint32_t colour, int offset, const char* format, ...)
{
    if (!isEnabled()) {
        return;
    }
    char text[kMaxPlacedLength + 1];
    va_list args;
    va_start(args, format);
    const int length = formatInto(text, sizeof text, format, args);
    va_end(args);
    place(x + offset, y, colour != 0 ? colour : kDefaultTextColour, text, length);
}

int DebugString::printfLabel(int x, int y, std::uint32_t textColour, std::uint32_t boxColour, int margin,
                             const char* format, ...)
{
    if (!isEnabled()) {
        return 0;
    }
    char text[kMaxLineLength + 1];
    va_list args;
    va_start(args, format);
    const int length = std::max(formatInto(text, sizeof text, format, args), 0);
    va_end(args);
    const std::uint32_t box = boxColour != 0 ? boxColour : kDefaultBoxColour;
    const int textWidth = kGlyphAdvance * length;
    placeBox(x - 20, y - 20, 2 * margin + textWidth + 40, 56, box - 0x101010u);
    placeBox(x - 16, y - 16, 2 * margin + textWidth + 32, 48, box);
    place(x + margin, y, textColour != 0 ? textColour : kDefaultTextColour, text, length);
    return x + textWidth + 2 * margin + 20;
}

void DebugString::resetLineCounters()
{
    FrameText& frame = frameText();
    std::lock_guard lock(frame.mutex);
    frame.row = 0;
}

void DebugString::onDraw()
{
    std::vector<Line> lines;
    std::vector<Placed> placed;
    {
        FrameText& frame = frameText();
        std::lock_guard lock(frame.mutex);
        lines = std::exchange(frame.lines, {});
        placed = std::exchange(frame.placed, {});
        frame.row = 0;
        frame.glyphCount = 0;
    }
    orlet::dw::OlTexture* font = fontTexture().get();
    if (font == nullptr || (lines.empty() && placed.empty())) {
        return;
    }
    OlDwQueue& queue = OlDwQueue::getInstance();
    // Alpha blending leaves the picture untouched under clear font pixels.
    const orlet::dw::OlDwScreenState state(queue);
    // Placed texts and boxes first, in their order (a label's box under its
    // text), the frame's lines over them.
    for (const Placed& item : placed) {
        if (item.text.empty()) {
            addBox(queue, item);
            continue;
        }
        auto x = static_cast<float>(item.x);
        for (const char c : item.text) {
            addGlyph(queue, font, static_cast<unsigned char>(c), x, static_cast<float>(item.y), item.colour);
            x += kGlyphAdvance;
        }
    }
    for (const Line& line : lines) {
        float x = 0.0f;
        const auto y = static_cast<float>(line.row * kLineSpacing);
        for (const char c : line.text) {
            addGlyph(queue, font, static_cast<unsigned char>(c), x, y);
            x += kGlyphAdvance;
        }
    }
    queue.flushExplicit();
}

std::vector<std::string> DebugString::takeFrameLines()
{
    FrameText& frame = frameText();
    std::lock_guard lock(frame.mutex);
    std::vector<std::string> texts;
    texts.reserve(frame.lines.size());
    for (Line& line : frame.lines) {
        texts.push_back(std::move(line.text));
    }
    frame.lines.clear();
    frame.row = 0;
    // The placed texts stay for the draw, and so do their glyphs' share.
    frame.glyphCount = 0;
    for (const Placed& item : frame.placed) {
        frame.glyphCount += static_cast<int>(item.text.size());
    }
    return texts;
}

std::vector<DebugString::Placed> DebugString::takeFramePlaced()
{
    FrameText& frame = frameText();
    std::lock_guard lock(frame.mutex);
    for (const Placed& item : frame.placed) {
        frame.glyphCount -= static_cast<int>(item.text.size());
    }
    return std::exchange(frame.placed, {});
}

void DebugString::setFontTexture(orlet::dw::OlTexture* texture)
{
    fontTexture().reset(texture);
    setEnabled(texture != nullptr);
}

bool DebugString::isReady()
{
    return static_cast<bool>(fontTexture());
}

void DebugString::setEnabled(bool on)
{
    enabledFlag().store(on);
}

bool DebugString::isEnabled()
{
    return enabledFlag().load();
}

} // namespace dravel::fw::debug
