#include "NodeScreenMetrics.h"

#include <cmath>

#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/WidgetTransform.h"

namespace tvn::gui {

NodeScreenMetrics screenMetricsOf(const GuiWidget& widget)
{
    const WidgetTransform& fit = widget.getTransform();
    NodeScreenMetrics out;
    out.designWidth = fit.getDesignSize()[0];
    out.designHeight = fit.getDesignSize()[1];
    out.scale = fit.getFitScale();
    out.orientation = widget.getOrientation();
    // The short side a design of the base aspect has for the design's long
    // side, and the same for the screen: what the screen shows beyond it is
    // the room edge-anchored nodes move into.
    out.fittedLongSide = fit.getReferenceShortSide();
    out.screenLengthX = fit.getScreenSize()[0];
    out.screenLengthY = fit.getScreenSize()[1];
    out.scaledDesignLong = fit.getScreenShortSide();
    // The bars the aspect limits leave on each side.
    out.insetX = static_cast<float>(fit.getScreenSize()[0] - fit.getUsedSize()[0]) * 0.5f;
    out.insetY = static_cast<float>(fit.getScreenSize()[1] - fit.getUsedSize()[1]) * 0.5f;
    out.fitMark = fit.isLetterboxed();
    if (const GuiServices* manager = widget.getServices()) {
        const WidgetScreenValues screen = manager->getWidgetScreenValues();
        out.screenWidth = screen.screenSize[0];
        out.screenHeight = screen.screenSize[1];
        out.fitQuery = screen.fitActive;
        out.edgeAnchoring = manager->isEdgeAnchoringEnabled();
    }
    return out;
}

float fitFactorOf(const NodeScreenMetrics& m)
{
    if (!m.fitQuery || !m.fitMark) {
        return 1.0f;
    }
    const bool widthAxis = m.orientation == 1;
    const float scaledDesign = (widthAxis ? m.designWidth : m.designHeight) * m.scale;
    const float screen = static_cast<float>(widthAxis ? m.screenWidth : m.screenHeight);
    if (scaledDesign == 0.0f || screen == 0.0f) {
        return 1.0f;
    }
    const float factor = 1.0f / (scaledDesign / screen);
    return std::isfinite(factor) ? factor : 1.0f;
}

} // namespace tvn::gui
