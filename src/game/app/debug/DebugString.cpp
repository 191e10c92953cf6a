/*
 * Gathers debug labels as coloured quads in one shared buffer and draws them together in a single
 * pass. The font table has to be built before labels are added, because each glyph is looked up in
 * it as its quad is queued. Labels go through addGlyph, first the two background blocks and then
 * the characters; onDraw sets up the render state, hands the quads over with the font texture,
 * flushes and empties the buffer. The texture and the drawing size matter only at that last step,
 * so they may change while labels are being queued.
 */
#include "game/app/debug/DebugString.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "dravel/fw/debug/DebugFont.h"
#include "game/app/util/GameLog.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwMatrix44.h"
#include "orlet/OlDwQueue.h"

namespace mirel::app::debug {
namespace {

using dravel::fw::debug::DebugQuadBuffer;
constexpr int kAlphaBlend = 5;
constexpr int kBoxShade = 2;

struct GameText {
    dravel::fw::debug::DebugFontTable table{};
    DebugQuadBuffer buffer;
    orlet::dw::OlTexture* font = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    DebugString::GlErrorCheck glErrorCheck = nullptr;
};

GameText& text()
{
    static GameText instance;
    return instance;
}

void checkGl(std::int32_t line)
{
    // The caller passes its own line, so a report points at the step just before the check and not
    // at this helper.
    if (text().glErrorCheck != nullptr) {
        text().glErrorCheck(__FILE__, line);
    }
}

} // namespace

void DebugString::buildFontTable()
{
    dravel::fw::debug::buildDebugFontTable(text().table);
    // Quads already queued carry glyphs of the earlier table, so they are dropped with it.
    text().buffer.clear();
}

void DebugString::setGlErrorCheck(GlErrorCheck check)
{
    text().glErrorCheck = check;
}

void DebugString::setFontTexture(orlet::dw::OlTexture* font)
{
    text().font = font;
}

void DebugString::setDrawingSize(std::int32_t width, std::int32_t height)
{
    text().width = width;
    text().height = height;
}

std::int32_t DebugString::drawingWidth()
{
    return text().width;
}

std::int32_t DebugString::drawingHeight()
{
    return text().height;
}

void DebugString::addGlyph(unsigned char byte, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                           std::uint32_t colour, int shadeShift)
{
    GameText& game = text();
    if (!game.buffer.add(game.table[byte], x, y, w, h, colour,
                         dravel::fw::debug::shadeDebugColour(colour, shadeShift))) {
        MIREL_LOG_WARN("%s", "デバッグフォントのバッファが足りない");
    }
}

std::int32_t DebugString::drawLabel(std::int16_t x, std::int16_t y, const char* label, std::int16_t margin,
                                    std::uint32_t textColour, std::uint32_t boxColour)
{
    // Because 0 selects the default, a caller cannot ask for a colour whose packed value is 0.
    const std::uint32_t ink = textColour != 0 ? textColour : kDefaultTextColour;
    const std::uint32_t box = boxColour != 0 ? boxColour : kDefaultBoxColour;
    // Counts bytes, not characters: a multi-byte character takes one 16-pixel cell for each of its
    // bytes.
    const auto length = static_cast<std::int32_t>(std::strlen(label));
    const std::int32_t textWidth = kGlyphSize * length;
    // Queued before the box and the text so that they cover it. The subtraction takes 0x10 from
    // each colour channel, 0xff804040 giving 0xff703030, and expects channels of at least 0x10,
    // since a smaller one borrows from its neighbour.
    addGlyph(dravel::fw::debug::kDebugFontBlock, x - 12, y - 12, 2 * margin + textWidth + 24, 40, box - 0x101010u,
             kBoxShade);
    addGlyph(dravel::fw::debug::kDebugFontBlock, x - 8, y - 8, 2 * margin + textWidth + 16, 32, box, kBoxShade);
    for (std::int32_t i = 0; i < length; ++i) {
        addGlyph(static_cast<unsigned char>(label[i]), x + margin + kGlyphSize * i, y, kGlyphSize, kGlyphSize, ink, 0);
    }
    // With x 20, five characters and margin 8 this is 20 + 80 + 16 + 12 = 128; the frame starts at
    // 8 and is 120 wide.
    return x + textWidth + 2 * margin + 12;
}

std::int32_t DebugString::drawLabelf(std::int16_t x, std::int16_t y, std::uint32_t textColour, std::uint32_t boxColour,
                                     std::int16_t margin, const char* format, ...)
{
    char label[kMaxLabelLength + 1];
    va_list args;
    va_start(args, format);
    // A negative result is a formatting error and leaves the buffer unusable, so an empty label is
    // drawn: the box without text. Text that is too long is cut and still terminated.
    if (std::vsnprintf(label, sizeof label, format, args) < 0) {
        label[0] = '\0';
    }
    va_end(args);
    return drawLabel(x, y, label, margin, textColour, boxColour);
}

void DebugString::onDraw()
{
    GameText& game = text();
    if (game.buffer.count() == 0) {
        return;
    }
    orlet::dw::OlDwQueue& queue = orlet::dw::OlDwQueue::getInstance();
    // This and the debug group are named locals, so they last until the function returns, past the
    // flush; as temporaries they would end on their own line.
    const dravel::fw::debug::DebugDrawStateKeeper keeper(queue);
    const orlet::dw::ScopedGlDebugGroup group("DebugString::onDraw");
    checkGl(__LINE__);
    queue.setColorMatrix(orlet::dw::Matrix44::identity());
    checkGl(__LINE__);
    queue.setCullMode(0);
    checkGl(__LINE__);
    queue.setDepthState(false, false);
    checkGl(__LINE__);
    queue.setBlendMode(kAlphaBlend);
    checkGl(__LINE__);
    // The height is given before the 0 so that y grows downwards from the top left corner, as the
    // label coordinates do.
    queue.setTransform(orlet::dw::Matrix44::makeOrtho(0.0f, static_cast<float>(game.width),
                                                      static_cast<float>(game.height), 0.0f, 1.0f, -1.0f));
    checkGl(__LINE__);
    game.buffer.addTo(queue, game.font);
    checkGl(__LINE__);
    queue.flushExplicit();
    checkGl(__LINE__);
    // Without this the same labels would be drawn again next time and the buffer would fill up.
    game.buffer.clear();
}

int DebugString::quadCount()
{
    return text().buffer.count();
}

const dravel::fw::debug::DebugQuad* DebugString::quads()
{
    // Points into the shared buffer; quadCount() tells how many entries are in use, and the next
    // draw empties it.
    return text().buffer.quads();
}

} // namespace mirel::app::debug
