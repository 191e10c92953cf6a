#pragma once
// The text node's face.
//
// Stand-in: the text layer plugs in here. The face offers only what the node
// base's content size and text collection and the text colour keys need: the
// measured size of the laid-out text, the node's code and its colour.
#include <array>
#include <cstdint>
#include <string>

#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiTextNode : public virtual GuiInterface {
public:
    // Width and height of the laid-out text.
    virtual std::array<float, 2> getMeasuredSize() const = 0;
    virtual std::int32_t getCode() const = 0;
    virtual void setTextColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) = 0;
    // Size of a UTF-8 text (rich-text markup included) laid out with the
    // node's font, size, style and line rules.
    virtual void measureTextWithRules(const std::string& text, float& width, float& height, bool ignoreWidgetScale) = 0;
};

} // namespace tvn::gui
