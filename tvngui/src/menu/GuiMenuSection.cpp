#include "tvn/gui/GuiMenuSection.h"

#include <cstring>

#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/GutDocument.h"

namespace tvn::gui {

namespace {

// What a "trigger" element makes until the component layer's controllers
// exist: it keeps its kind, which decides whether the widget gets its
// full-size touch area, and does nothing with the states.
class TriggerController final : public IGuiMenuController, public orlet::OlMemoryObjectAttr<> {
public:
    explicit TriggerController(bool touchArea) : touchArea_(touchArea) {}
    bool needsTouchArea() const override { return touchArea_; }
    void onWidgetCreated(GuiWidget&) override {}
    void onOpened(GuiWidget&) override {}
    void onCloseStart(GuiWidget&) override {}
    void onClosed(GuiWidget&) override {}
    void update(GuiWidget&, float) override {}

private:
    bool touchArea_;
};

bool textIs(const char* text, const char* expected)
{
    return text != nullptr && std::strcmp(text, expected) == 0;
}

// The controller kinds a trigger may name. A binary layout keeps only an
// "xsi:type" attribute, so that name is accepted beside "type".
void readTriggers(const GutElement& triggers, GuiMenuSection& section)
{
    const std::uint32_t triggerKey = gutKey("trigger");
    for (const GutElement* trigger = triggers.findChild(triggerKey); trigger != nullptr;
         trigger = trigger->findNextSibling(triggerKey)) {
        const GutAttribute* type = trigger->getAttributes();
        if (type == nullptr || !(textIs(type->getName(), "type") || textIs(type->getName(), "xsi:type"))) {
            continue;
        }
        const char* value = type->getValue();
        if (textIs(value, "ActionController")) {
            section.addController(std::make_unique<TriggerController>(false));
        } else if (textIs(value, "FlickController") || textIs(value, "SwipeController")) {
            section.addController(std::make_unique<TriggerController>(true));
        }
    }
}

// The texts of the first `n` children as floats; missing ones read 0.
template <std::size_t N>
void readFloats(const GutElement& element, std::array<float, N>& out)
{
    const GutElement* child = element.getFirstChild();
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = child != nullptr ? child->getFloat(0.0f) : 0.0f;
        child = child != nullptr ? child->getNextSibling() : nullptr;
    }
}

} // namespace

GuiMenuSection::GuiMenuSection(GuiMenu& menu) : menu_(menu) {}

GuiMenuSection::~GuiMenuSection()
{
    // The manager's layer list may keep the widget beyond its section.
    if (widget_ && widget_->getSection() == this) {
        widget_->setSection(nullptr);
        widget_->setMenu(nullptr);
    }
}

void GuiMenuSection::setNames(const char* layerName, const char* path)
{
    layerName_ = layerName != nullptr ? layerName : "";
    path_ = path != nullptr ? path : "";
}

void GuiMenuSection::readElement(const GutElement& element)
{
    auto child = [&element](const char* name) { return element.findChild(gutKey(name)); };
    if (const GutElement* e = child("layer")) {
        layerName_ = e->getString();
    }
    if (const GutElement* e = child("smooth")) {
        smooth_ = e->getBool(false);
    }
    if (const GutElement* e = child("backbutton")) {
        backButton_ = e->getBool(false);
    }
    if (const GutElement* e = child("backbuttonthrough")) {
        backButtonPassThrough_ = e->getBool(false);
    }
    if (const GutElement* e = child("offsetpos")) {
        // Integers: a fraction in the text is cut off.
        const Vector4 point = e->getPoint();
        position_ = {point[0], point[1]};
    }
    if (const GutElement* e = child("rot")) {
        readFloats(*e, rotation_);
    }
    if (const GutElement* e = child("scale")) {
        readFloats(*e, scale_);
    }
    if (const GutElement* e = child("center")) {
        anchor_ = e->getAnchor(4);
    }
    if (const GutElement* e = child("coodcustom")) {
        viewMode_ = e->getAnchor(4);
        viewModeSet_ = true;
    }
    if (const GutElement* e = child("cood")) {
        readFloats(*e, viewPoint_);
    }
    if (const GutElement* e = child("lookat")) {
        readFloats(*e, viewTarget_);
    }
    if (const GutElement* e = child("shadow")) {
        // Offset x and y as integers, then the colour; a shadow without alpha
        // stays off.
        const GutElement* value = e->getFirstChild();
        for (std::size_t i = 0; i < shadow_.size(); ++i) {
            shadow_[i] = value == nullptr ? 0.0f : i < 2 ? static_cast<float>(value->getInt(0)) : value->getFloat(0.0f);
            value = value != nullptr ? value->getNextSibling() : nullptr;
        }
        shadowSet_ = shadow_[5] > 0.0f;
    }
    if (const GutElement* e = child("triggers")) {
        readTriggers(*e, *this);
    }
}

void GuiMenuSection::addController(std::unique_ptr<IGuiMenuController> controller)
{
    controllers_.push_back(std::move(controller));
}

void GuiMenuSection::load(std::int32_t orientation, bool loadOnly)
{
    GuiManager* manager = menu_.getManager();
    GuiWidget* widget = manager != nullptr ? manager->loadLayerFile(layerName_, path_, loadOnly) : nullptr;
    if (widget == nullptr) {
        return;
    }
    widget_.reset(widget);
    widget->setMenu(&menu_);
    widget->setSection(this);
    bool touchArea = false;
    for (const auto& controller : controllers_) {
        touchArea = touchArea || controller->needsTouchArea();
    }
    widget->setup(orientation, touchArea, backButton_, backButtonPassThrough_);
    place(*widget);
    for (const auto& controller : controllers_) {
        controller->onWidgetCreated(*widget);
    }
}

void GuiMenuSection::place(GuiWidget& widget) const
{
    WidgetTransform& transform = widget.getTransform();
    transform.setPosition(position_[0], position_[1]);
    transform.setRotation3(rotation_[2], rotation_[1], rotation_[0]);
    transform.setScale(scale_[0], scale_[1]);
    transform.setAnchor(anchor_);
    transform.setViewPoint(viewPoint_[0], viewPoint_[1]);
    transform.setViewTarget(viewTarget_[0], viewTarget_[1], viewTarget_[2]);
    if (viewModeSet_) {
        transform.setViewMode(viewMode_);
    }
    if (shadowSet_) {
        transform.setShadow(shadow_[0], shadow_[1], shadow_[2], shadow_[3], shadow_[4], shadow_[5], true);
    }
    transform.updatePerspectiveFlag();
}

void GuiMenuSection::onOpenStart()
{
    if (widget_) {
        widget_->broadcastOpenStart();
    }
}

void GuiMenuSection::onCloseStart()
{
    if (widget_) {
        widget_->broadcastCloseStart();
        for (const auto& controller : controllers_) {
            controller->onCloseStart(*widget_);
        }
    }
}

void GuiMenuSection::onOpened()
{
    if (widget_) {
        widget_->broadcastOpened();
        for (const auto& controller : controllers_) {
            controller->onOpened(*widget_);
        }
    }
}

void GuiMenuSection::onClosed()
{
    if (widget_) {
        widget_->broadcastClosed();
        for (const auto& controller : controllers_) {
            controller->onClosed(*widget_);
        }
    }
}

void GuiMenuSection::update(float step)
{
    if (widget_) {
        widget_->update(step, false);
        for (const auto& controller : controllers_) {
            controller->update(*widget_, step);
        }
    }
}

void GuiMenuSection::draw()
{
    if (widget_) {
        widget_->draw();
    }
}

void GuiMenuSection::relayout(bool flag)
{
    if (widget_) {
        widget_->relayout(flag);
    }
}

void GuiMenuSection::refresh()
{
    if (widget_) {
        widget_->refreshTexts();
    }
}

void GuiMenuSection::resetTransform()
{
    if (widget_) {
        widget_->getTransform().resetTransform();
    }
}

void GuiMenuSection::setPriority(std::uint16_t priority)
{
    if (widget_) {
        widget_->setPriority(priority);
    }
}

bool GuiMenuSection::hasAttachmentList() const
{
    return widget_ && widget_->hasAttachmentList();
}

std::uint32_t GuiMenuSection::getWidgetFlags() const
{
    return widget_ ? widget_->getFlags() : 32u;
}

void GuiMenuSection::setWidgetFlags(bool clear, std::uint32_t bits)
{
    if (widget_) {
        widget_->setFlags(clear, bits);
    }
}

orlet::OlQID GuiMenuSection::getLayerQID() const
{
    GuiManager* manager = menu_.getManager();
    return manager != nullptr ? manager->makeLayerQID(layerName_.c_str()) : orlet::OlQID();
}

} // namespace tvn::gui
