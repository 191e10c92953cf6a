/*
 * Draws debug text and labels over the frame. Print calls turn each character into quads in one
 * shared buffer, using the corner table, and the draw step sends them to the queue with the font
 * texture, then empties the buffer and starts a new frame. Set-up must succeed first, as it
 * creates the texture, builds the table and enables drawing. Printed lines are also kept as plain
 * text until they are taken or the frame ends.
 */
#include "dravel/fw/debug/DebugString.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "dravel/fw/util/EngineSwitches.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwMatrix44.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlLogger.h"
#include "orlet/OlTexture.h"

namespace dravel::fw::debug {
namespace {

constexpr const char* kBufferFullWarning = "デバッグフォントのバッファが足りない";
constexpr int kAlphaBlend = 5;

// The one set of data; the line record keeps what printf printed since the
// last draw for takeFrameLines, one text after the other.
struct EngineText {
    DebugFontTable table{};
    int lineCounter = 0;
    DebugQuadBuffer buffer;
    std::string lineRecord;
    std::vector<std::size_t> lineEnds;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> font;
    bool enabled = false;
};

EngineText& text()
{
    // One instance serves the whole program, and nothing here locks it, so calls must not overlap
    // across threads.
    static EngineText instance;
    return instance;
}

void checkGl(int line)
{
    // Each call fetches and clears one error flag, so it is asked after every step to tie an error
    // to its line.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        orlet::OlLogger::info("GL(%s,%d) error %d", __FILE__, line, static_cast<int>(error));
    }
}

void queue(unsigned char byte, int x, int y, int size, std::uint32_t colour, std::uint32_t bottomColour)
{
    EngineText& engine = text();
    if (!engine.buffer.add(engine.table[byte], x, y, size, size, colour, bottomColour)) {
        orlet::OlLogger::warn("%s", kBufferFullWarning);
    }
}

// The text's length as a buffer of `size` bytes keeps it; 0 when the format
// fails.
int formatInto(char* out, std::size_t size, const char* format, va_list args)
{
    // vsnprintf returns the full length even when it cuts the text: 12 characters into 8 bytes
    // return 12, yet only 7 are kept. The minimum below corrects that; size must be at least 1.
    const int length = std::vsnprintf(out, size, format, args);
    if (length < 0) {
        out[0] = '\0';
        return 0;
    }
    return std::min(length, static_cast<int>(size) - 1);
}

// Text must cover the whole screen whatever was drawn before, so clipping and depth are switched
// off. The colour matrix is reset only when there are quads to draw.
void setDrawState(orlet::dw::OlDwQueue& drawQueue, bool withColourMatrix)
{
    drawQueue.setScissor(false, 0, 0, 0, 0);
    if (withColourMatrix) {
        drawQueue.setColorMatrix(orlet::dw::Matrix44::identity());
    }
    drawQueue.setCullMode(0);
    drawQueue.setDepthState(false, false);
    drawQueue.setBlendMode(kAlphaBlend);
}

} // namespace

bool DebugString::setUp()
{
    const std::vector<std::uint32_t> pixels = buildDebugFontPixels(kDebugFontBitmap);
    EngineText& engine = text();
    // Dropped first, so that a failed creation leaves the pointer empty and the test below can see
    // it.
    engine.font.release();
    orlet::dw::OlTexture::createNearest(engine.font, orlet::dw::kTextureRgba8888, kDebugFontSide, kDebugFontSide,
                                        pixels.data());
    if (!engine.font) {
        orlet::OlLogger::warn("%s: the font texture could not be created", kDebugFontTextureName);
        engine.enabled = false;
        return false;
    }
    buildFontTable();
    engine.enabled = true;
    return true;
}

void DebugString::tearDown()
{
    EngineText& engine = text();
    engine.font.release();
    engine.enabled = false;
}

void DebugString::buildFontTable()
{
    buildDebugFontTable(text().table);
    // Queued quads hold copies of the old corners, so they are discarded with the old table.
    text().buffer.clear();
}

void DebugString::addGlyph(unsigned char byte, int x, int y, int w, int h, std::uint32_t colour, int shadeShift)
{
    EngineText& engine = text();
    // The shift darkens only the bottom edge, which gives a vertical gradient; 0 keeps the quad in
    // one colour.
    if (!engine.buffer.add(engine.table[byte], x, y, w, h, colour, shadeDebugColour(colour, shadeShift))) {
        orlet::OlLogger::warn("%s", kBufferFullWarning);
    }
}

// Adds a line below those already printed in this frame. The display switch stops everything,
// while the enabled flag stops only the drawing, so the text is still recorded when the font is
// missing.
void DebugString::printf(const char* format, ...)
{
    if (!isDispDebugString()) {
        return;
    }
    char line[kMaxLineLength + 1];
    va_list args;
    va_start(args, format);
    const int length = formatInto(line, sizeof line, format, args);
    va_end(args);
    EngineText& engine = text();
    engine.lineRecord.append(line, static_cast<std::size_t>(length));
    // Stores where each text ends: after "ab" and "cde" the record is "abcde" and the ends are 2
    // and 5.
    engine.lineEnds.push_back(engine.lineRecord.size());
    printLine(line);
}

void DebugString::printLine(const char* line)
{
    EngineText& engine = text();
    if (!engine.enabled) {
        return;
    }
    const int y = kFirstLineY + kLineSpacing * engine.lineCounter;
    int x = kLineX;
    for (const char* p = line; *p != '\0'; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        // The shadow is queued first, one pixel right and down, so the glyph covers it. Each
        // character therefore costs two quads.
        queue(byte, x + 1, y + 1, kGlyphSize, kShadowColour, kShadowColour);
        queue(byte, x, y, kGlyphSize, kLineColour, kLineColour);
        // Every byte advances by a full glyph, spaces and unmapped bytes included.
        x += kGlyphSize;
    }
    // Counts empty lines too, so printing one leaves a gap.
    ++engine.lineCounter;
}

void DebugString::resetLineCounter()
{
    // The next line starts at the top again; lines already queued stay and are drawn as well.
    text().lineCounter = 0;
}

void DebugString::printfAt(std::int16_t x, std::int16_t y, std::uint32_t colour, std::int16_t offset,
                           const char* format, ...)
{
    if (!isEnabled()) {
        return;
    }
    char placed[kMaxPlacedLength + 1];
    va_list args;
    va_start(args, format);
    formatInto(placed, sizeof placed, format, args);
    va_end(args);
    drawText(x, y, placed, offset, colour);
}

void DebugString::drawText(std::int16_t x, std::int16_t y, const char* placed, std::int16_t offset,
                           std::uint32_t colour)
{
    if (!isEnabled()) {
        return;
    }
    // A colour of 0 asks for the default, so 0 itself cannot be drawn.
    const std::uint32_t shown = colour != 0 ? colour : kDefaultTextColour;
    int left = x + offset;
    for (const char* p = placed; *p != '\0'; ++p) {
        queue(static_cast<unsigned char>(*p), left, y, kGlyphSize, shown, shown);
        left += kGlyphSize;
    }
}

int DebugString::printfLabel(std::int16_t x, std::int16_t y, std::uint32_t textColour, std::uint32_t boxColour,
                             std::int16_t margin, const char* format, ...)
{
    char label[kMaxLineLength + 1];
    va_list args;
    va_start(args, format);
    formatInto(label, sizeof label, format, args);
    va_end(args);
    // Formatting happens even when drawing is off; drawLabel makes that check and then returns 0.
    return drawLabel(x, y, label, margin, textColour, boxColour);
}

// Queues an outer box, a smaller one on top as its face, and then the text. The result is the
// outer box's right edge, so a caller can set the next label beside it.
int DebugString::drawLabel(std::int16_t x, std::int16_t y, const char* label, std::int16_t margin,
                           std::uint32_t textColour, std::uint32_t boxColour)
{
    if (!isEnabled()) {
        return 0;
    }
    const std::uint32_t box = boxColour != 0 ? boxColour : kDefaultBoxColour;
    const int textWidth = kGlyphSize * static_cast<int>(std::strlen(label));
    // The block glyph is stretched to the box's size. With x 100, margin 10 and text 80 wide, it
    // runs from 80 for 140 pixels to 220, which is also the value returned.
    addGlyph(kDebugFontBlock, x - 20, y - 20, 2 * margin + textWidth + 40, 56, box - 0x101010u, 2);
    // Four pixels smaller on each side, so the outer box shows as a border.
    addGlyph(kDebugFontBlock, x - 16, y - 16, 2 * margin + textWidth + 32, 48, box, 2);
    drawText(x, y, label, margin, textColour);
    return x + textWidth + 2 * margin + 20;
}

// Sends the frame's quads and resets the per-frame data. Call takeFrameLines() before this, as the
// recorded lines are cleared here on both paths.
void DebugString::onDraw()
{
    EngineText& engine = text();
    orlet::dw::OlDwQueue& drawQueue = orlet::dw::OlDwQueue::getInstance();
    // The drawers after this one find the queue as they left it.
    const DebugDrawStateKeeper keeper(drawQueue);
    // With no quads the state is still set and the queue flushed, but the transform is left alone.
    if (engine.buffer.count() == 0) {
        setDrawState(drawQueue, false);
        checkGl(__LINE__);
        drawQueue.flushExplicit();
        checkGl(__LINE__);
        // Empty lines move the counter without queuing anything.
        endFrame();
        return;
    }
    const orlet::dw::ScopedGlDebugGroup group("DebugString::onDraw");
    checkGl(__LINE__);
    setDrawState(drawQueue, true);
    checkGl(__LINE__);
    const orlet::dw::OlGlBox screen = orlet::dw::OlDwApi::getViewport();
    // Puts the origin at the top left with y growing downwards, in viewport pixels, to match the
    // positions used when queuing.
    drawQueue.setTransform(orlet::dw::Matrix44::makeOrtho(0.0f, static_cast<float>(screen.width),
                                                          static_cast<float>(screen.height), 0.0f, 1.0f, -1.0f));
    checkGl(__LINE__);
    engine.buffer.addTo(drawQueue, engine.font.get());
    checkGl(__LINE__);
    drawQueue.flushExplicit();
    checkGl(__LINE__);
    // Cleared only after the flush; from here on quadCount() gives 0 until something is queued
    // again.
    engine.buffer.clear();
    endFrame();
}

void DebugString::endFrame()
{
    EngineText& engine = text();
    engine.lineCounter = 0;
    engine.lineRecord.clear();
    engine.lineEnds.clear();
}

// Hands over the lines recorded since the last draw and empties the record. Quads and the line
// counter stay, so the lines are still drawn.
std::vector<std::string> DebugString::takeFrameLines()
{
    EngineText& engine = text();
    std::vector<std::string> lines;
    lines.reserve(engine.lineEnds.size());
    std::size_t start = 0;
    for (const std::size_t end : engine.lineEnds) {
        // Each text runs from the previous end to its own, so an empty line comes back as an empty
        // string.
        lines.push_back(engine.lineRecord.substr(start, end - start));
        start = end;
    }
    engine.lineRecord.clear();
    engine.lineEnds.clear();
    return lines;
}

int DebugString::quadCount()
{
    return text().buffer.count();
}

const DebugQuad* DebugString::quads()
{
    return text().buffer.quads();
}

int DebugString::lineCounter()
{
    return text().lineCounter;
}

bool DebugString::isReady()
{
    // Tells whether the texture exists, which stays true while drawing is merely switched off.
    return static_cast<bool>(text().font);
}

void DebugString::setEnabled(bool on)
{
    EngineText& engine = text();
    // Only a change from off to on rebuilds the table and empties the buffer; a repeated call must
    // not lose text already queued.
    if (on && !engine.enabled) {
        buildFontTable();
    }
    engine.enabled = on;
}

bool DebugString::isEnabled()
{
    return text().enabled;
}

} // namespace dravel::fw::debug
