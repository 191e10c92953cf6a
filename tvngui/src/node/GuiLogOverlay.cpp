#include "tvn/gui/GuiLogOverlay.h"

#include "../manager/GuiTeardownLog.h"

namespace tvn::gui {

GuiLogOverlay::~GuiLogOverlay()
{
    noteTeardown("GuiLogOverlay");
}

void GuiLogOverlay::addLine(const orlet::OlQID& fontLabel, std::int32_t size, const std::array<float, 4>& color,
                            std::string text)
{
    lines_.push_back({fontLabel, size, color, std::move(text)});
    if (lines_.size() > kMaxLines) {
        lines_.pop_front();
    }
}

void GuiLogOverlay::resetArea()
{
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
