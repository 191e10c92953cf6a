#pragma once
// The text node's line breaker and ellipsis, over any measurer: the breaker
// puts "\n" between the pieces of TextWrap that do not fit a line, the
// ellipsis shortens a text that does not fit and ends it with ". .". Both
// may widen `maxWidth` to what the widget-scaled text takes.
#include <cstdint>
#include <string>

#include "TextMeasurer.h"

namespace tvn::gui {

struct LineBreakRequest {
    std::int32_t language = 0;
    // Drop an ideographic space that begins a line.
    bool removeLeadingSpace = false;
};

// `maxHeight` is not used: lines are broken by width only.
std::string breakLines(TextMeasurer& measurer, const LineBreakRequest& request, const std::string& text,
                       float& maxWidth);

struct EllipsisRequest {
    std::int32_t language = 0;
    // The node's wrap flag.
    bool wrap = false;
};

std::string addEllipsis(TextMeasurer& measurer, const EllipsisRequest& request, const std::string& text,
                        float& maxWidth, float maxHeight);

} // namespace tvn::gui
