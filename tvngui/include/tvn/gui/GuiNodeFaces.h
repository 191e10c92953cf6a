#pragma once
// The typed faces of the collision node and the dialog component, of the
// gauge, the numerical node and the text field (with the listeners a gauge
// and a text field tell), and the headers of the other faces game code receives from
// the tag searches. Each shares the GuiInterface virtual base with its node;
// the collision node and the dialog component only name their node, whose
// operations are reached through getNode.
#include <cstdint>
#include <functional>
#include <string>

#include "orlet/OlQID.h"
#include "tvn/gui/GuiInterface.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiScrollviewComponent.h"
#include "tvn/gui/IGuiWidgetNode.h"

namespace tvn::gui {

class GuiNode;

class IGuiCollisionNode : public virtual GuiInterface {};
class IGuiDialogComponent : public virtual GuiInterface {};

// What a gauge tells those who listen to it: the value it now shows. Called
// on every change and, during a timed effect, on every step.
class IGuiGaugeBehavior {
public:
    virtual ~IGuiGaugeBehavior() = default;

    virtual void onGaugeChanged(GuiNode* /*gauge*/, float /*value*/) {}
};

// The public face of a gauge: what menus, sliders and the HP and button
// gauges call on it. A value lies in the current range; the fraction is the
// part of the range it covers and is what the front shows.

class IGuiGaugeComponent : public virtual GuiInterface {
public:
    // A listener is held once; removal keeps the order of the rest.
    virtual void addListener(IGuiGaugeBehavior* listener) = 0;
    virtual void removeListener(IGuiGaugeBehavior* listener) = 0;
    // The layout's default range, then its default value.
    virtual void reset() = 0;
    // Stores the range only: the fraction and the front stay as they are.
    virtual void setRange(float min, float max) = 0;
    // Duration and easing of animated changes that name none.
    virtual float getEffectTime() const = 0;
    virtual void setEffectTime(float seconds) = 0;
    virtual std::int32_t getEffectType() const = 0;
    virtual void setEffectType(std::int32_t easing) = 0;
    // The value is clamped to the range; a degenerate range gives 0.
    virtual void setValue(float value) = 0;
    // Capped at 1 with no lower bound.
    virtual void setFraction(float fraction) = 0;
    // Eases from the current fraction over `seconds`; easing 0 or a
    // duration not above 0 sets the value at once.
    virtual void setValueAnimated(float value, float seconds, std::int32_t easing) = 0;
    virtual void setValueAnimatedDefault(float value) = 0;
    virtual void setFractionAnimated(float fraction, float seconds, std::int32_t easing) = 0;
    virtual void setFractionAnimatedDefault(float fraction) = 0;
    // Takes the named node of the subtree as the front of its kind.
    virtual void setFront(const orlet::OlQID& name) = 0;
    // Plays "off" (enabling) or "disable", then sets the node's flag.
    virtual void setEnabled(bool enabled) = 0;
    virtual float getValue() const = 0;
    virtual float getFraction() const = 0;
};

// The numerical node's face: what game code sets a number, fraction,
// grouped number or price through, and the node's digit-strip asset.
// Operations in their fixed order.
class IGuiNumericalNode : public virtual GuiInterface {
public:
    // The value's absolute decimal form (padded with 'p' up to NumFigure
    // when zero padding is on), set through setNumber.
    virtual void setNumberValue(std::int32_t value) = 0;
    // A null text is ignored; one of 20 characters or more is refused with a
    // warning and the old text stays.
    virtual void setNumber(const char* text) = 0;
    // "numerator/denominator" of the absolute values; with zero padding each
    // side is padded to half the figures.
    virtual void setFraction(std::int32_t numerator, std::int32_t denominator) = 0;
    // The absolute value grouped by thousands with ',' (style 3: '.').
    virtual void setSeparatedNumber(std::int32_t style, std::int32_t value) = 0;
    // A grouped price behind the currency's letter: 0 'u' (none), 1 'y',
    // 2 'd', 3 'e' (with '.' and ',' swapped); other currencies change nothing.
    virtual void setPrice(std::int32_t currency, float value) = 0;
    virtual void setZeroPadding(bool zeroPadding) = 0;
    // Where the first figure of the whole current text starts, in the
    // parent's units (the node's position included).
    virtual void getTextOrigin(float& x, float& y) const = 0;
    // Stores the label and looks the asset up; a missing one marks nothing.
    virtual void setImageAssetLabel(const orlet::OlQID& label) = 0;
    // The same asset only loads; another is looked up and loaded, and the
    // previous one unloaded.
    virtual void changeImageAsset(const orlet::OlQID& label) = 0;
    virtual void loadImage() = 0;
    virtual void unloadImage() = 0;
};

// The public face of a text field: the text it shows, and what the text
// dialog it opens on a click is given.
class IGuiInputTextBehavior;

class IGuiInputTextComponent : public virtual GuiInterface {
public:
    // Handed to each dialog the field opens, which keeps it for the menu.
    using Callback = std::function<void(IGuiInputTextComponent*)>;

    // Held once, called in registration order; not owned.
    virtual void addBehavior(IGuiInputTextBehavior* listener) = 0;
    virtual void removeBehavior(IGuiInputTextBehavior* listener) = 0;
    // The field's input switch, then the node's enabled flag.
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isInputEnabled() const = 0;
    // Plays "off" when switched on, "disable" when switched off.
    virtual void setInputEnabled(bool enabled) = 0;
    virtual void setTitle(const std::string& title) = 0;
    // Shown in the text node, as one "*" a character when masked.
    virtual void setText(const std::string& text) = 0;
    virtual const std::string& getText() const = 0;
    // Handed to the dialog unchanged.
    virtual void setDialogMode(std::int32_t mode) = 0;
    // In bytes of UTF-8.
    virtual void setMaxLength(std::int32_t length) = 0;
    // The dialog's option bits 1, 2, 4, 8 and 32.
    virtual void setOption1(bool on) = 0;
    virtual void setOption2(bool on) = 0;
    virtual void setCallback(Callback callback) = 0;
    virtual void setOption4(bool on) = 0;
    virtual void setOption32(bool on) = 0;
    virtual void setOption8(bool on) = 0;
    // Option bit 16: the dialog hides what is typed and the field shows "*".
    virtual void setMasked(bool masked) = 0;
    virtual std::string getTitleBind() const = 0;
    virtual void setTitleBind(const std::string& binding) = 0;
};

// What a text field tells the menus listening to it. The operation has an
// empty body, so a listener overrides only what it needs.
class IGuiNode;

class IGuiInputTextBehavior {
public:
    virtual ~IGuiInputTextBehavior() = default;

    // The text dialog returned: `text` is the field's text now (the entered
    // one when `confirmed`, else the one it had).
    virtual void onInputTextFinished(IGuiNode* /*field*/, const std::string& /*text*/, bool /*confirmed*/) {}
};

} // namespace tvn::gui
