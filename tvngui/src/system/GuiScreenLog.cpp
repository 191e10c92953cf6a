/*
 * Keeps lines of text as ready-made sprites and draws them as a right-aligned block whose lower
 * right corner is a fixed point on the screen. addLine creates the sprite once; draw measures the
 * textures each time and stacks them from top to bottom in the order they were added.
 */
#include "tvn/gui/GuiScreenLog.h"

#include "../draw/GuiDrawTarget.h"
#include "../manager/GuiTeardownLog.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/GuiDraw.h"
#include "tvn/gui/GuiFontCreator.h"
#include "tvn/gui/GuiTextSprite.h"
#include "tvn/gui/Matrix4.h"

namespace tvn::gui {

GuiScreenLog::~GuiScreenLog()
{
    noteTeardown("GuiScreenLog");
}

void GuiScreenLog::reset()
{
    // This corner does not follow the nine-tenths rule of setScreenSize, which would give 1152 and
    // 864 for 1280 by 960.
    right_ = 1200.0f;
    bottom_ = 840.0f;
    screenWidth_ = 1280;
    screenHeight_ = 960;
}

void GuiScreenLog::setScreenSize(std::int32_t width, std::int32_t height)
{
    screenWidth_ = width;
    screenHeight_ = height;
    // In double, so whole results (1728 of 1920) stay whole.
    right_ = static_cast<float>(0.9 * width);
    bottom_ = static_cast<float>(0.9 * height);
}

bool GuiScreenLog::addLine(GuiFontCreator* creator, const orlet::OlQID& fontLabel, std::int32_t fontSize,
                           const std::array<float, 4>& color, const std::string& text)
{
    if (creator == nullptr) {
        return false;
    }
    std::shared_ptr<GuiTextSprite> sprite = creator->createTextSprite(fontLabel, fontSize, kRenderFlags, text);
    // draw uses the texture without a null check, so a sprite lacking one is left out here. The
    // result is still true, as it also is when the list is full.
    if (sprite != nullptr && sprite->getTexture() != nullptr && lines_.size() < kMaxLines) {
        lines_.push_back({std::move(sprite), color});
    }
    return true;
}

void GuiScreenLog::draw() const
{
    orlet::dw::OlDwQueue& queue = detail::drawQueue();
    float total = 0.0f;
    for (const Line& line : lines_) {
        total += line.sprite->getTexture()->getHeight();
    }
    if (!lines_.empty()) {
        queue.setColorMatrix(orlet::dw::Matrix44::identity());
    }
    // Texture row 0 is the top of the text.
    const GuiUvRect wholeTexture{0.0f, 1.0f, 1.0f, 0.0f};
    // The block ends at bottom_: with 864 and two lines of 20, the first starts at 824 and the
    // second at 844.
    float y = bottom_ - total;
    for (const Line& line : lines_) {
        orlet::dw::OlTexture* texture = line.sprite->getTexture();
        const float width = texture->getWidth();
        const float height = texture->getHeight();
        detail::setDrawColor(line.color[0], line.color[1], line.color[2], line.color[3]);
        GuiDraw::drawTexturedQuad(texture, wholeTexture, {right_ - width, y, right_, y + height}, Matrix4::identity(),
                                  GuiScissor{}, false, 0.0f);
        y += height;
    }
    // Runs for an empty list too. White and a disabled scissor keep the last line's colour and any
    // clipping out of later drawing.
    detail::setDrawColor(1.0f, 1.0f, 1.0f, 1.0f);
    queue.flushExplicit();
    queue.setScissor(false, 0, 0, 0, 0);
    orlet::dw::OlDwApi::applyScissor(false, 0, 0, 0, 0);
}

} // namespace tvn::gui
