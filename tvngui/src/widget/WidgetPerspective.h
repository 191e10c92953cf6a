#pragma once
// The 3-D perspective of a widget node: a tilt about its own axes, seen from
// an eye position towards an aim point, with an optional drop shadow. It
// exists only while the perspective is active.
#include <array>
#include <cstdint>

#include "orlet/OlDwMatrix44.h"

namespace tvn::gui {

class WidgetNode;

struct WidgetPerspective {
    // Anchor values of the layout's anchor names.
    static constexpr std::int32_t kCenterMiddle = 4;

    explicit WidgetPerspective(WidgetNode* node) : owner(node) {}

    // Active: turned about y or x, aimed off the centre, or an eye set. The
    // turn about z, the scale, the offset and the shadow alone are not.
    bool isActive() const;
    // The aim point relative to the node's centre (y down): `aim` when it
    // was set, else by `aimAlignment` from the node's size.
    std::array<float, 2> aimOffset(float width, float height) const;
    bool hasShadow() const { return shadowAlpha > 0.0f; }

    WidgetNode* owner;
    orlet::dw::Matrix44 view = orlet::dw::Matrix44::identity();
    std::int32_t aimAlignment = kCenterMiddle;
    std::int32_t centerAlignment = kCenterMiddle;
    std::array<float, 2> aim{0.0f, 0.0f};
    std::array<float, 3> eye{0.0f, 0.0f, 0.0f};
    std::array<float, 2> offsetPosition{0.0f, 0.0f};
    // Degrees: added to the node's turn about z, to its turn about y, and
    // about x.
    std::array<float, 3> rot{0.0f, 0.0f, 0.0f};
    std::array<float, 2> scale{1.0f, 1.0f};
    std::array<float, 2> shadowPosition{0.0f, 0.0f};
    std::array<float, 3> shadowColor{0.0f, 0.0f, 0.0f};
    float shadowAlpha = 0.0f;
    bool aimSet = false;
    bool viewBuilt = false;
};

} // namespace tvn::gui
