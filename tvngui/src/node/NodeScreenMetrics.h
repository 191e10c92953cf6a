#pragma once
// What the node passes read of their owner widget's screen fit and of its
// manager, gathered in one place so that the rules name them as the layout
// rules do: the design size W × H, the fit scale s, the orientation o, the
// fitted long side Lf, the screen lengths Sx and Sy, the scaled design long
// length Ds, the insets Ix and Iy, the fit mark, the manager's screen SW × SH,
// its fit query and its edge-anchoring option.
#include <cstdint>

namespace tvn::gui {

class GuiWidget;

struct NodeScreenMetrics {
    float designWidth = 0.0f;  // W
    float designHeight = 0.0f; // H
    float scale = 1.0f;        // s
    std::int32_t orientation = 0;
    float fittedLongSide = 0.0f; // Lf, design units
    std::int32_t screenLengthX = 0;
    std::int32_t screenLengthY = 0;
    float scaledDesignLong = 0.0f; // Ds, pixels
    float insetX = 0.0f;           // pixels
    float insetY = 0.0f;
    bool fitMark = false;
    std::int32_t screenWidth = 0; // SW
    std::int32_t screenHeight = 0;
    bool fitQuery = false;
    bool edgeAnchoring = false;
};

// The values of `widget` and of its manager (the screen values stay 0 and
// the queries false without a manager).
NodeScreenMetrics screenMetricsOf(const GuiWidget& widget);

// The factor F a fitting node scales or stretches by: 1, except while the
// manager fits nodes and the widget is marked for it, then the screen side
// over the scaled design side (width for orientation 1, else height). A
// side or scale of 0 gives no factor to fit by, so 1.
float fitFactorOf(const NodeScreenMetrics& metrics);

} // namespace tvn::gui
