/*
 * Maps progress to the opacity or the offset of a menu's current widget, and does nothing when
 * there is none. The offset is computed afresh from the design size on each call, so repeated
 * calls do not add up.
 */
#include "tvn/gui/GuiTransitionEffect.h"

#include <cmath>
#include <numbers>

#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiWidget.h"

namespace tvn::gui {

void GuiAlphaEffect::apply(GuiMenu& menu, float progress) const
{
    if (GuiWidget* widget = menu.getCurrentWidget()) {
        widget->getTransform().setOpacity(progress);
    }
}

void GuiSlideEffect::apply(GuiMenu& menu, float progress) const
{
    GuiWidget* widget = menu.getCurrentWidget();
    if (widget == nullptr) {
        return;
    }
    WidgetTransform& transform = widget->getTransform();
    const auto& size = transform.getDesignSize();
    const auto& offset = transform.getOffset();
    // Eases out: fast at first, settling on the resting place.
    const float away = 1.0f - std::sin(progress * std::numbers::pi_v<float> / 2.0f);
    // Only the sliding axis is replaced; the other is written back unchanged. From the bottom with
    // height 300, progress 0.5 gives away = 0.293 and an offset of about 88; progress 1 gives 0.
    switch (from_) {
    case From::Left:
        transform.setOffset(-size[0] * away, offset[1]);
        break;
    case From::Right:
        transform.setOffset(size[0] * away, offset[1]);
        break;
    case From::Top:
        transform.setOffset(offset[0], -size[1] * away);
        break;
    case From::Bottom:
        transform.setOffset(offset[0], size[1] * away);
        break;
    }
}

} // namespace tvn::gui
