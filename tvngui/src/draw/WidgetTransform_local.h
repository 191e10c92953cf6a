#pragma once
// Matrix builders shared by the fit and the update of WidgetTransform.
#include "orlet/OlDwMatrix44.h"

namespace tvn::gui::widget_transform {

inline orlet::dw::Matrix44 translation(float x, float y)
{
    orlet::dw::Matrix44 result = orlet::dw::Matrix44::identity();
    result.at(0, 3) = x;
    result.at(1, 3) = y;
    return result;
}

// z stays as it is: layouts are flat.
inline orlet::dw::Matrix44 scaling(float x, float y)
{
    orlet::dw::Matrix44 result = orlet::dw::Matrix44::identity();
    result.at(0, 0) = x;
    result.at(1, 1) = y;
    return result;
}

} // namespace tvn::gui::widget_transform
