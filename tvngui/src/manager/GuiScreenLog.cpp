/*
 * Turns log texts into font sprites as they arrive and draws the kept sprites as a column at the
 * lower right. Adding does the costly rendering once, so drawing only measures and places finished
 * sprites. The right and bottom edges are read at draw time, so a new screen size also moves lines
 * added earlier.
 */
#include "GuiScreenLog.h"

#include "../draw/GuiDrawTarget.h"
#include "../base/GuiTeardownLog.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlTexture.h"
#include "../draw/GuiDraw.h"
#include "tvn/gui/GuiFontCreator.h"
#include "../text/GuiFontSprite.h"
#include "tvn/gui/Matrix4.h"
#include "../text/FontRequest.h"

namespace tvn::gui {

GuiScreenLog::~GuiScreenLog()
{
    noteTeardown("GuiScreenLog");
}

void GuiScreenLog::reset()
{
    // Not the 0.9 rule: setScreenSize(1280, 960) would give 1152 and 864.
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
    // Rendering is synchronous because the glyph texture is checked right afterwards.
    orlet::dw::OlRefPtr<GuiFontSprite> sprite =
        creator->createFont(fontLabel, orlet::OlQID(), text, fontSize, 0, 0, 0, 0, 0, false, false, false, false,
                            textflag::kSynchronous, 0, 0);
    if (sprite && sprite->layer(GuiFontSprite::kNormal).texture() != nullptr && lines_.size() < kMaxLines) {
        lines_.push_back({std::move(sprite), color});
    }
    return true;
}

void GuiScreenLog::draw() const
{
    orlet::dw::OlDwQueue& queue = detail::drawQueue();
    float total = 0.0f;
    for (const Line& line : lines_) {
        total += line.sprite->getHeight();
    }
    if (!lines_.empty()) {
        queue.setColorMatrix(orlet::dw::Matrix44::identity());
    }
    float y = bottom_ - total;
    for (const Line& line : lines_) {
        line.sprite->drawNormal(right_ - line.sprite->getWidth(), y, line.color.data(), Matrix4::identity(), false);
        y += line.sprite->getHeight();
    }
    // These resets run for an empty log too.
    detail::setDrawColor(1.0f, 1.0f, 1.0f, 1.0f);
    queue.flushExplicit();
    queue.setScissor(false, 0, 0, 0, 0);
    orlet::dw::OlDwApi::applyScissor(false, 0, 0, 0, 0);
}

} // namespace tvn::gui
