/*
 * Keeps a bounded queue of log lines and the screen and text area sizes for them. Drawing resets
 * colour and scissor state when there are lines, and leaves the state alone when there are none.
 */
#include "tvn/gui/GuiLogOverlay.h"

#include "../draw/GuiDrawTarget.h"
#include "../manager/GuiTeardownLog.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwDrawEnv.h"
#include "orlet/OlDwQueue.h"

namespace tvn::gui {

GuiLogOverlay::~GuiLogOverlay()
{
    noteTeardown("GuiLogOverlay");
}

void GuiLogOverlay::addLine(const orlet::OlQID& fontLabel, std::int32_t size, const std::array<float, 4>& color,
                            std::string text)
{
    lines_.push_back({fontLabel, size, color, std::move(text)});
    // One line is added per call, so removing the oldest one is enough to return to kMaxLines.
    if (lines_.size() > kMaxLines) {
        lines_.pop_front();
    }
}

void GuiLogOverlay::draw()
{
    if (lines_.empty()) {
        return;
    }
    orlet::dw::OlDwQueue& queue = detail::drawQueue();
    queue.setColorMatrix(orlet::dw::Matrix44::identity());
    // The lines' text textures are drawn here once the font manager makes them.
    if (orlet::dw::OlDrawEnv* env = orlet::dw::OlDwApi::getDrawEnv()) {
        env->color[0] = env->color[1] = env->color[2] = env->color[3] = 1.0f;
    }
    // Queued draws are flushed before the scissor is switched off, both on the queue and through
    // the API.
    queue.flushExplicit();
    queue.setScissor(false, 0, 0, 0, 0);
    orlet::dw::OlDwApi::applyScissor(false, 0, 0, 0, 0);
}

void GuiLogOverlay::resetArea()
{
    // Fixed defaults, not the 0.9 rule: setArea(1280, 960) would give an area of 1152 by 864
    // instead of 1200 by 840.
    screenWidth_ = 1280.0f;
    screenHeight_ = 960.0f;
    areaWidth_ = 1200.0f;
    areaHeight_ = 840.0f;
}

void GuiLogOverlay::setArea(float width, float height)
{
    screenWidth_ = width;
    screenHeight_ = height;
    areaWidth_ = width * 0.9f;
    areaHeight_ = height * 0.9f;
}

} // namespace tvn::gui
