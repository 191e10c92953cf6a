/*
 * Declares the table that ties layout keys to static handlers for a scroll view. The handlers get
 * the node as a parameter and the class adds no fields of its own, so the node holds all the
 * results.
 */
#pragma once
// The layout-property table of a scroll view, from "ViewName" on.
#include "../node/NodePropertyTable.h"

namespace tvn::gui {

class ScrollviewComponentNode;

class ScrollviewComponentNodeData : public NodePropertyTable<ScrollviewComponentNode> {
public:
    ScrollviewComponentNodeData();

private:
    // The handlers share one signature because the constructor puts their addresses into one
    // array; a new handler is reached only once it has a pair there.
    static bool viewName(ScrollviewComponentNode& scroll, const GutElement& element);
    static bool verticalBarName(ScrollviewComponentNode& scroll, const GutElement& element);
    static bool horizontalBarName(ScrollviewComponentNode& scroll, const GutElement& element);
    static bool collisionName(ScrollviewComponentNode& scroll, const GutElement& element);
    static bool maxVelocity(ScrollviewComponentNode& scroll, const GutElement& element);
    static bool acceleration(ScrollviewComponentNode& scroll, const GutElement& element);
    static bool scrollType(ScrollviewComponentNode& scroll, const GutElement& element);
    static bool isDisableRecoil(ScrollviewComponentNode& scroll, const GutElement& element);
    static bool reference(ScrollviewComponentNode& scroll, const GutElement& element);
};

} // namespace tvn::gui
