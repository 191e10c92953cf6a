#pragma once
// What the line breaker and the ellipsis need from a text node: the size a
// text takes with the node's font at its current size, and the widget
// scale. A text node is one; tests and tools give their own.
#include <array>
#include <string>

namespace tvn::gui {

class TextMeasurer {
public:
    struct Options {
        // Leave the widget scale out of the size.
        bool ignoreWidgetScale = false;
        // Measure with the node's wrap flag switched off.
        bool noWrap = false;
        // Measure with the creator's line rules switched off (the node's
        // pre-wrapped flag set for the measurement).
        bool noLineRules = false;
    };

    virtual ~TextMeasurer() = default;
    // Width and height of a plain measurement of `text`.
    virtual std::array<float, 2> measure(const std::string& text, const Options& options) = 0;
    virtual float widgetScale() const = 0;

protected:
    TextMeasurer() = default;
    TextMeasurer(const TextMeasurer&) = default;
    TextMeasurer& operator=(const TextMeasurer&) = default;
};

} // namespace tvn::gui
