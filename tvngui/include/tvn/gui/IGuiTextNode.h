#pragma once
// The text node's face: what menus, components and the game drive a text
// node through. Sizes and positions are in layout units; to rebuild is to
// set the current text again.
#include <cstdint>
#include <string>
#include <vector>

#include "orlet/OlQID.h"
#include "orlet/OlDwResource.h"
#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class GuiFontSprite;

class IGuiTextNode : public virtual GuiInterface {
public:
    using ImageRef = orlet::dw::OlRefPtr<GuiFontSprite>;

    // The operations in their fixed slot order.
    virtual void setText(const std::string& text) = 0;
    // Adopts a shared image and stores the text; nothing is rendered.
    virtual void setTextImage(const std::string& text, GuiFontSprite* image) = 0;
    virtual const std::string& getText() const = 0;
    // Channels 0..1, each × 255 and truncated.
    virtual void setColor(float r, float g, float b) = 0;
    virtual void setColorBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b) = 0;
    virtual ImageRef& getTextImage() = 0;
    virtual void releaseTextImage() = 0;
    virtual const orlet::OlQID& getBindDirect() const = 0;
    virtual void setBindDirect(const orlet::OlQID& id) = 0;
    virtual void fitHeightToText(bool wholeLines) = 0;
    virtual void measureText(const std::string& text, float& width, float& height, bool ignoreWidgetScale) = 0;
    virtual void getTextSize(float& width, float& height, bool ignoreWidgetScale) = 0;
    virtual void setPreWrapped(bool preWrapped) = 0;
    virtual void setImageHidden(bool hidden) = 0;
    virtual void setSynchronous(bool synchronous) = 0;
    // Size of a UTF-8 text (rich-text markup included) laid out with the
    // node's font, size, style and line rules.
    virtual void measureTextWithRules(const std::string& text, float& width, float& height, bool ignoreWidgetScale) = 0;
    virtual void setOutlineColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) = 0;
    virtual void setShadowColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) = 0;
    virtual void setWrap(bool wrap) = 0;
    virtual void setProhibited(bool prohibited) = 0;
    virtual std::uint8_t getFontSize() const = 0;
    virtual void setFontSize(std::uint8_t size) = 0;
    virtual void setEllipsis(bool ellipsis) = 0;
    virtual void getColor(float& r, float& g, float& b) const = 0;
    virtual void getColorBytes(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) const = 0;
    virtual void setMargin(std::uint8_t x, std::uint8_t y) = 0;
    virtual void setOutlineSize(std::uint8_t size) = 0;
    virtual void applyFontSet(const std::string& name) = 0;
    virtual std::uint8_t getFontSetIndex() const = 0;
    virtual void setTextTyping(const std::string& text, float interval) = 0;
    virtual void finishTyping() = 0;
    virtual bool isTypingFinished() const = 0;
    virtual void setRubySpace(bool rubySpace) = 0;
    virtual float getTextHeight() = 0;
    virtual void collectOverflowReport(std::vector<std::string>& lines) = 0;
    virtual void checkOverflow() = 0;
    // collectOverflowReport with the text from its second UTF-8 character
    // on: the form the remote debug tool lists.
    virtual void getErrorTextInfo(std::vector<std::string>& out) = 0;
    virtual std::uint32_t getLineCount(const char* text) = 0;
    // Layer 0 main, 1 outline, 2 shadow, 3 blur; others are ignored.
    virtual void setBlendMode(std::int32_t layer, std::uint8_t mode) = 0;
    virtual void setKeepLeadingSpace(bool keep) = 0;
};

} // namespace tvn::gui
