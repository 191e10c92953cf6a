#pragma once
// Skeleton: the swipe state of a widget node.
namespace tvn::gui {

struct WidgetSwipe {};

} // namespace tvn::gui
